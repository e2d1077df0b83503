// The words of the form: fed screens and fields, as the console hands them
// over, they say at each wait what is new (numbers with their labels, other
// text as its row shows it) and then the question in the form's words.
// Checked two ways: against the headless program over many generated runs
// (every line said is on the screen, or numbers with labels that are, or
// the question of the field being read; no escape byte), and in a table of
// the cases that shape it.
#include "legwise/plain/transcript.hpp"

#include <random>

#include "legwise/calculator/control.hpp"
#include "support/support.hpp"

namespace legwise {
namespace {

// What was said at each wait and clear, with the screen it was said of.
struct Said {
  Screen screen;
  std::string text;
  std::string question;  // the question expected last, empty at a clear
};

struct PlainRecorder : ScriptedKeys {
  using ScriptedKeys::ScriptedKeys;
  bool transcribes() const override { return true; }
  void reading(const Field& field, const Screen& screen) override {
    transcript.reading(field, screen);
    question = PlainTranscript::question(field);
  }
  void clearing(const Screen& screen) override {
    said.push_back({screen, transcript.clearing(screen), ""});
  }
  Key readKey(const Screen& frame) override {
    if (lineStart) said.push_back({frame, transcript.next(frame), question});
    Key k = ScriptedKeys::readKey(frame);
    if (k.kind == KeyKind::Char) transcript.echoed(k.ch);
    lineStart = k.kind == KeyKind::Enter;
    return k;
  }
  PlainTranscript transcript{Charset::Ascii};
  std::string question;
  bool lineStart = true;
  std::vector<Said> said;
};

std::string randomRun(unsigned seed) {
  std::mt19937 rng(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const char* answers[] = {"10",  "13",  "0",   "59", "75", "abc", "1e39", "p", "a",     "x",
                           "EST", "pst", "XYZ", "+5", "2",  "365", "y",    "n", "maybe", ""};
  std::string keys;
  for (int i = 0; i < 120; ++i) keys += std::string(answers[pick(0, 19)]) + "\n";
  return keys;
}

bool onScreen(const Screen& s, const std::string& text) {
  for (int r = 1; r <= kRows; ++r) {
    if (s.text(r).find(text) != std::string::npos) return true;
  }
  return false;
}

// "label value, label value": each label and each value on the screen.
bool labelledNumbers(const Screen& s, const std::string& line) {
  std::size_t from = 0;
  while (from < line.size()) {
    const std::size_t end = std::min(line.find(", ", from), line.size());
    const std::string pair = line.substr(from, end - from);
    const std::size_t blank = pair.rfind(' ');
    if (blank == std::string::npos || !onScreen(s, pair.substr(0, blank)) ||
        !onScreen(s, pair.substr(blank + 1)) ||
        pair.find_first_of("0123456789") == std::string::npos) {
      return false;
    }
    from = end + 2;
  }
  return true;
}

TEST(PlainTranscript, EveryLineSaidIsOnTheScreenOrTheQuestion) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    PlainRecorder keys(typed(randomRun(seed)));
    keys.redirectedFlag = true;
    CycleState state;
    runHeadless(keys, [&](Console& con) { runProgram(con, state); });
    ASSERT_GT(keys.said.size(), 20U);
    for (const Said& said : keys.said) {
      const std::string& text = said.text;
      ASSERT_EQ(text.find('\x1b'), std::string::npos);
      std::string rest = text;
      if (!said.question.empty()) {
        ASSERT_TRUE(text.ends_with(said.question)) << "no question at the end: " << text;
        rest = text.substr(0, text.size() - said.question.size());
      }
      std::size_t from = 0;
      while (from < rest.size()) {
        const std::size_t end = std::min(rest.find('\n', from), rest.size());
        const std::string line = rest.substr(from, end - from);
        from = end + 1;
        ASSERT_NE(line.find_first_not_of(' '), std::string::npos) << "a blank line, seed " << seed;
        ASSERT_TRUE(onScreen(said.screen, line) || labelledNumbers(said.screen, line))
            << "'" << line << "' is not on the screen, seed " << seed;
      }
    }
  }
}

// A start form the way the calculator writes it, up to its derived row.
void startForm(Screen& s) {
  s.setColours(10, 9, 11);
  s.clear();
  s.moveCursor(7, 1);
  s.putText("Start");
  s.moveCursor(6, 1);
  s.putText("Hour ");
  s.moveCursor(5, 1);
}

constexpr Field kHour{0, "Start time", "Hour"};
constexpr Field kZone{3, "Start time", "zone"};
constexpr Field kDay{4, "End time", "ending day"};

TEST(PlainTranscript, TheCasesThatShapeIt) {
  PlainTranscript t(Charset::Ascii);
  Screen s;
  startForm(s);
  // The first question: what is new, the field's own label left to the
  // question, which comes last in the form's words.
  t.reading(kHour, s);
  s.putText(" ");
  EXPECT_EQ(t.next(s), "Start\nStart time, Hour? ");
  // The answer 13, echoed by the terminal; the field is asked again.
  for (char c : std::string("13")) t.echoed(static_cast<std::uint8_t>(c));
  s.putText("13");
  s.moveCursor(5, 1);
  t.reading(kHour, s);
  s.putText(" ");
  EXPECT_EQ(t.next(s), "Start time, Hour? ");
  // Asked again with the program's words for why, a line of their own just
  // before the question; said once, and in the output's set (code page
  // 437's 0x82 is an e with an acute accent, a stand-in in plain ASCII).
  PlainTranscript utf8(Charset::Utf8);
  utf8.reading(kHour, s);
  utf8.next(s);
  for (PlainTranscript* said : {&t, &utf8}) {
    said->note("hour '1\x82' refused: greater than 12; asked again");
    said->reading(kHour, s);
  }
  EXPECT_EQ(utf8.next(s),
            "hour '1\xc3\xa9' refused: greater than 12; asked again\nStart time, Hour? ");
  const std::string ascii = t.next(s);
  EXPECT_EQ(ascii.substr(ascii.find(" refused")),
            " refused: greater than 12; asked again\nStart time, Hour? ");
  EXPECT_EQ(ascii.find('\x82'), std::string::npos);
  t.reading(kHour, s);
  EXPECT_EQ(t.next(s), "Start time, Hour? ");
  // Numbers said with the labels that head them, the labels not again.
  s.moveCursor(6, 24);
  s.putText("24h  min");
  s.moveCursor(5, 24);
  s.putText(" 22   30 ");
  s.moveCursor(1, 1);
  s.putText("End time?  (enter 2 if end time is on second  day.)");
  s.moveCursor(1, 56);
  t.reading(kDay, s);
  s.putText(" ");
  // The prompt's row last, its text before the prompt leading to the
  // question; what stands after the prompt is the question's.
  EXPECT_EQ(t.next(s),
            "24h 22, min 30\nEnd time?  (enter 2 if end time is on second  day.)\n"
            "End time, ending day? ");
  // A refusal that a clear takes away before any wait shows it.
  t.reading(kZone, s);
  s.moveCursor(6, 1);
  s.putText("Bad Input");
  EXPECT_EQ(t.clearing(s), "Bad Input\n");
  s.clear();
  // Rows that scroll up are not said again; the new bottom row is.
  for (int r = 18; r <= 24; ++r) {
    s.moveCursor(r, 1);
    s.putText("row " + std::to_string(r));
  }
  EXPECT_EQ(t.last(s), "row 18\nrow 19\nrow 20\nrow 21\nrow 22\nrow 23\nrow 24\n");
  s.moveCursor(24, 1);
  s.newLine();
  s.putText("new line");
  s.moveCursor(1, 1);
  EXPECT_EQ(t.last(s), "new line\n");
  // A line written over one that began with the same letters is said
  // whole (the break's "Hit any key" over the row of "Hour").
  s.moveCursor(6, 1);
  s.putText("Hour");
  EXPECT_EQ(t.last(s), "Hour\n");
  s.moveCursor(6, 1);
  s.putText("Hit any key to return to system");
  EXPECT_EQ(t.last(s), "Hit any key to return to system\n");
}

}  // namespace
}  // namespace legwise

// The plain transcript against the headless program: at every line wait of
// many generated runs, each line said is text that the screen shows on one
// row at that moment, none is blank, and no escape byte is ever said; and
// the cases that shape it: echoed answers, colours, scrolling, a field
// asked again.
#include "legwise/vt/transcript.hpp"

#include <random>

#include "legwise/calculator/control.hpp"
#include "support/support.hpp"

namespace legwise {
namespace {

// Waits at the start of each line, with the transcript said there.
struct PlainRecorder : ScriptedKeys {
  using ScriptedKeys::ScriptedKeys;
  Key readKey(const Screen& frame) override {
    if (lineStart) said.push_back({frame, transcript.next(frame)});
    Key k = ScriptedKeys::readKey(frame);
    if (k.kind == KeyKind::Char) transcript.echoed(k.ch);
    lineStart = k.kind == KeyKind::Enter;
    return k;
  }
  PlainTranscript transcript{Charset::Ascii};
  bool lineStart = true;
  std::vector<std::pair<Screen, std::string>> said;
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

TEST(PlainTranscript, EveryLineSaidIsOnTheScreen) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    PlainRecorder keys(typed(randomRun(seed)));
    keys.redirectedFlag = true;
    CycleState state;
    runHeadless(keys, [&](Console& con) { runProgram(con, state); });
    ASSERT_GT(keys.said.size(), 20U);
    for (const auto& [frame, text] : keys.said) {
      ASSERT_EQ(text.find('\x1b'), std::string::npos);
      std::size_t from = 0;
      while (from < text.size()) {
        const std::size_t end = std::min(text.find('\n', from), text.size());
        const std::string line = text.substr(from, end - from);
        from = end + 1;
        ASSERT_NE(line.find_first_not_of(' '), std::string::npos) << "a blank line, seed " << seed;
        bool shown = false;
        for (int r = 1; r <= kRows && !shown; ++r)
          shown = frame.text(r).find(line) != std::string::npos;
        ASSERT_TRUE(shown) << "'" << line << "' is not on the screen, seed " << seed;
      }
    }
  }
}

TEST(PlainTranscript, EchoColoursScrollingAndAskingAgain) {
  PlainTranscript t(Charset::Ascii);
  Screen s;
  s.setColours(10, 9, 11);
  s.clear();  // only colours changed: nothing to say
  s.moveCursor(6, 1);
  s.putText("Hour ");
  s.moveCursor(5, 1);
  s.putText(" ");
  EXPECT_EQ(t.next(s), "Hour\n");
  // The user types 12 (the terminal echoes it), the field asks again.
  t.echoed('1');
  t.echoed('2');
  s.putText("12");
  s.moveCursor(5, 1);
  s.putText(" ");
  EXPECT_EQ(t.next(s), "Hour\n");
  // A prompt on the cursor's row ends the text, cut at the cursor.
  s.moveCursor(11, 20);
  s.putText("Again ? ");
  s.putText("stale");
  s.moveCursor(11, 28);
  EXPECT_EQ(t.next(s), "Again ? ");
  // Rows that scroll up are not said again; the new bottom row is.
  for (int r = 18; r <= 24; ++r) {
    s.moveCursor(r, 1);
    s.putText("row " + std::to_string(r));
  }
  s.moveCursor(1, 1);
  t.next(s);
  s.moveCursor(24, 1);
  s.newLine();
  s.putText("new line");
  s.moveCursor(1, 1);
  EXPECT_EQ(t.next(s), "new line\n");
}

}  // namespace
}  // namespace legwise

// The results stream against the screen: many generated runs (flights,
// same and earlier ends, refused zones, re-asked fields, later days,
// fractional minutes), each run twice, once for its screens and once for its
// lines. Every field of every line must be what the screen shows at its
// place when the cycle waits at the Again prompt or the notice's pause, and
// every empty field a place the screen leaves blank.
#include "legwise/calculator/results.hpp"

#include <random>

#include "legwise/calculator/control.hpp"
#include "legwise/console/key_file.hpp"
#include "support/support.hpp"

namespace legwise {
namespace {

// Keys for many cycles. After every cycle "0" and "y": at the Again prompt
// the "0" is asked again and the "y" starts a new cycle; at the pause of a
// rejection notice the "0" is taken and the "y" is refused at the next hour
// prompt, which asks again at its place. Either way the next cycle follows.
std::string generate(unsigned seed, int cycles) {
  std::mt19937 rng(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const char* zones[] = {"EST", "pst", "HST", "+3", "-5", "cdt", "0", "+12", "-12", "ADT", "+9"};
  // Now and then blanks around an answer, or a slip mended with Backspace or
  // erased with Esc before it, as a user types.
  auto pad = [&](const std::string& s) {
    switch (pick(0, 9)) {
      case 0:
        return std::string(static_cast<std::size_t>(pick(1, 2)), ' ') + s + " ";
      case 1:
        return "9\b" + s;
      case 2:
        return "zz\x1b" + s;
      default:
        return s;
    }
  };
  auto time = [&](const std::string& zone) {
    std::string keys;
    if (pick(0, 6) == 0) keys += std::to_string(pick(13, 30)) + "\n";  // asked again
    keys += pad(std::to_string(pick(1, 12))) + "\n";
    if (pick(0, 8) == 0) keys += "75\n";  // asked again
    keys += pad(pick(0, 8) == 0 ? std::to_string(pick(0, 58)) + ".5" : std::to_string(pick(0, 59)));
    keys += "\n";
    if (pick(0, 8) == 0) keys += "x\n";  // asked again
    keys += (pick(0, 1) == 0 ? (pick(0, 3) == 0 ? "P" : "p") : "a") + std::string("\n");
    return keys + pad(zone) + "\n";
  };
  std::string keys;
  for (int c = 0; c < cycles; ++c) {
    if (pick(0, 10) == 0) keys += time("XYZ");  // refused: the form starts afresh, no line
    const std::string start = time(zones[pick(0, 10)]);
    keys += start;
    const int kind = pick(0, 9);
    if (kind == 0) {
      keys += "1\n" + start;  // the same time: the "same" notice
    } else {
      if (kind == 1) keys += "400\n";  // a day asked again
      keys += std::to_string(kind == 2 ? 1 : pick(2, kind == 3 ? 365 : 3)) + "\n";
      keys += time(zones[pick(0, 10)]);
    }
    keys += "0\ny\n";
  }
  return keys;
}

// The screens at each wait of an Again prompt or a notice's pause, in order.
struct FrameRecorder : ScriptedKeys {
  using ScriptedKeys::ScriptedKeys;
  Key readKey(const Screen& frame) override {
    // The first wait of each Again prompt: nothing typed after it yet.
    const bool again =
        frame.cursorRow() == 11 && frame.cursorColumn() == 73 && frame.at(11, 73).ch == ' ';
    const bool pause = frame.cursorRow() == 20 && frame.cursorColumn() == 2;
    if (again || pause) frames.push_back(frame);
    return ScriptedKeys::readKey(frame);
  }
  std::vector<Screen> frames;
};

std::vector<std::string> split(const std::string& text, char by) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t at = text.find(by); at != std::string::npos; at = text.find(by, from)) {
    parts.push_back(text.substr(from, at - from));
    from = at + 1;
  }
  parts.push_back(text.substr(from));
  return parts;
}

// The number as the screen writes it: its sign position, then a blank.
std::string asWritten(const std::string& field) {
  return (field[0] == '-' ? field : " " + field) + " ";
}

void expectShownAt(const Screen& s, int row, int column, const std::string& field) {
  const std::string text = asWritten(field);
  EXPECT_EQ(s.text(row).substr(static_cast<std::size_t>(column - 1), text.size()), text)
      << "row " << row << " column " << column;
}

void expectBlankAt(const Screen& s, int row, int column, std::size_t width) {
  EXPECT_EQ(s.text(row).substr(static_cast<std::size_t>(column - 1), width),
            std::string(width, ' '))
      << "row " << row << " column " << column;
}

// The header and the lines of a run, with the screens it waited on. On an
// unseen screen (no cells written, as in a results run from a file), with
// characters taken key by key or in runs.
std::vector<std::string> resultLines(const std::string& input, std::vector<Screen>* frames,
                                     bool unseen = false, bool runs = false) {
  std::string text;
  FrameRecorder recorder(fileKeys(input));
  recorder.redirectedFlag = true;
  recorder.offerRuns = runs;
  ResultsWriter writer([&](std::string_view s) { text += s; });
  CycleState state;
  runHeadless(recorder, [&](Console& con) {
    con.setUnseen(unseen);
    con.logAnswers(&writer);
    runProgram(con, state, &writer);
  });
  if (frames != nullptr) *frames = recorder.frames;
  return split(text, '\n');
}

TEST(Results, EveryFieldIsWhatTheScreenShows) {
  std::map<std::string, int> seen;  // the kinds of line met, so the runs cover them
  for (unsigned seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::vector<Screen> frames;
    const std::string keys = generate(seed, 12);
    const std::vector<std::string> got = resultLines(keys, &frames);
    // Without building the screen, key by key or in runs: the same lines.
    ASSERT_EQ(resultLines(keys, nullptr, true, false), got);
    ASSERT_EQ(resultLines(keys, nullptr, true, true), got);
    ASSERT_EQ(got.front() + "\n", kResultsHeader);
    ASSERT_GE(got.size(), 2U);
    ASSERT_EQ(got.back(), "");
    const std::size_t count = got.size() - 2;
    ASSERT_EQ(count, frames.size());
    ASSERT_GE(count, 10U);
    for (std::size_t i = 0; i < count; ++i) {
      SCOPED_TRACE("line " + got[i + 1]);
      const std::vector<std::string> f = split(got[i + 1], '\t');
      ASSERT_EQ(f.size(), 9U);
      const Screen& s = frames[i];
      ++seen[f[8]];
      if (f[8] == "later" && f[4].empty()) ++seen["no hours"];
      if (!f[6].empty()) ++seen["days"];
      if (f[5].find('.') != std::string::npos) ++seen["fraction"];
      if (f[0].find('P') != std::string::npos) ++seen["capital P"];
      expectShownAt(s, 1, 56, f[2]);
      if (f[8] == "later") {
        expectShownAt(s, 4, 56, f[3]);
        if (f[4].empty()) {
          expectBlankAt(s, 3, 65, 4);
        } else {
          expectShownAt(s, 4, 65, f[4]);
        }
        expectShownAt(s, 5, 70, f[5]);
        if (f[6].empty()) {
          ASSERT_TRUE(f[7].empty());
          expectBlankAt(s, 7, 64, 16);
          expectBlankAt(s, 8, 64, 16);
        } else {
          expectShownAt(s, 7, 64, f[6]);
          expectShownAt(s, 8, 64, f[7]);
        }
        expectShownAt(s, 11, 29, f[4].empty() ? "0" : f[4]);
      } else {
        for (int k = 3; k <= 7; ++k) EXPECT_EQ(f[static_cast<std::size_t>(k)], "");
        const bool same = s.text(12).find("the same") != std::string::npos;
        EXPECT_EQ(f[8], same ? "same" : "earlier");
        EXPECT_NE(s.text(11).find("You have entered an ending time"), std::string::npos);
      }
    }
  }
  for (const char* kind : {"later", "same", "earlier", "days", "fraction", "capital P"}) {
    EXPECT_GT(seen[kind], 2) << kind;
  }
}

// Answers given by field straight to the writer: the two forms apart, an
// answer asked again in place of the one before and the text cut after it
// until the fields after it come again (a refused zone starts the form
// afresh at the hour), blanks trimmed, and every other field no answer of a
// time.
TEST(Results, AnswersKeyedByTheirField) {
  using F = FormField;
  struct Step {
    FormField field;
    const char* answer;
  };
  struct Case {
    std::vector<Step> steps;
    const char* line;
  };
  const Case cases[] = {
      {{{F::StartHour, "10"},
        {F::StartMinute, "30"},
        {F::StartMeridiem, "p"},
        {F::StartZone, "EST"},
        {F::EndingDay, "2"},
        {F::EndHour, "6"},
        {F::EndMinute, "15"},
        {F::EndMeridiem, "a"},
        {F::EndZone, "PST"}},
       "10 30 p EST\t6 15 a PST\t2\t645\t10\t45\t\t\tlater"},
      // Re-asked fields, and a refused zone that starts the form again.
      {{{F::StartHour, "13"},
        {F::StartHour, "1"},
        {F::StartMinute, "75"},
        {F::StartMinute, "5"},
        {F::StartMeridiem, "x"},
        {F::StartMeridiem, "a"},
        {F::StartZone, "XYZ"},
        {F::StartHour, " 2"},
        {F::StartMinute, "0 "},
        {F::StartMeridiem, "p"},
        {F::StartZone, "  pst  "},
        {F::EndHour, "6"},
        {F::EndMinute, "15"},
        {F::EndMeridiem, "a"},
        {F::EndZone, "PST"},
        {F::Again, "y"}},
       "2 0 p pst\t6 15 a PST\t2\t645\t10\t45\t\t\tlater"},
      // The forms interleaved; the pause and the day are no answers of a time.
      {{{F::EndHour, "6"},
        {F::StartHour, "10"},
        {F::EndMinute, "15"},
        {F::NoticePause, "0"},
        {F::StartMinute, "30"},
        {F::EndMeridiem, "a"},
        {F::StartMeridiem, "p"},
        {F::EndingDay, "2"},
        {F::EndZone, "PST"},
        {F::StartZone, "EST"}},
       "10 30 p EST\t6 15 a PST\t2\t645\t10\t45\t\t\tlater"},
      // An answer asked again ends the text at its field.
      {{{F::StartHour, "10"},
        {F::StartMinute, "30"},
        {F::StartMeridiem, "p"},
        {F::StartZone, "EST"},
        {F::StartMinute, "31"},
        {F::EndHour, "6"}},
       "10 31\t6\t2\t645\t10\t45\t\t\tlater"},
  };
  CycleState state;
  state.day2 = 2.0F;
  state.dif = 645.0F;
  state.hrs = 10.0F;
  state.mins = 45.0F;
  for (const Case& c : cases) {
    std::string text;
    ResultsWriter writer([&](std::string_view s) { text += s; });
    std::size_t line = 0;
    for (const Step& step : c.steps) writer.keep(field(step.field).id, step.answer, ++line);
    writer.durationReached(state, EndOrder::Later);
    writer.flush();
    EXPECT_EQ(text, std::string(kResultsHeader) + c.line + "\n");
  }
}

}  // namespace
}  // namespace legwise

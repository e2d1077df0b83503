// Program control on whole runs: the road of one cycle as a whole screen,
// restarts after "Bad Input" and after the rejection notice, the Again
// answers, and input that ends at any prompt.
#include <random>
#include <string>

#include "legwise/calculator/control.hpp"
#include "legwise/calculator/duration.hpp"
#include "legwise/calculator/entry.hpp"
#include "legwise/calculator/zones.hpp"
#include "support/support.hpp"

namespace legwise {
namespace {

using testing::place;
using testing::withLegend;

struct ProgramRun {
  HeadlessResult result;
  CycleState state;
  int waits = 0;
};

ProgramRun runProgramOn(const std::string& input) {
  ProgramRun run;
  ScriptedKeys keys(typed(input));
  run.result = runHeadless(keys, [&](Console& con) { runProgram(con, run.state); });
  run.waits = keys.waits;
  return run;
}

const std::string kRoad = "10\n30\np\nEST\n2\n6\n15\na\nPST\n";

TEST(MainCycle, RoadOfOneCycleAtTheAgainPrompt) {
  const ProgramRun run = runProgramOn(kRoad + "n\n");
  EXPECT_TRUE(run.result.exited);
  EXPECT_EQ(run.result.status, 0);
  const Screen& s = run.result.screen;
  testing::expectRows(
      s, withLegend({
             {1, place({{34, "1 is starting day, "}, {56, " 2  is ending day"}})},
             {3, place(testing::kFormLabels, {{57, "dif "}, {65, "hrs "}, {69, "mins"}})},
             {4, place({{1, " 6"},
                        {7, " 15"},
                        {12, " a"},
                        {16, " PST"},
                        {24, " 6"},
                        {29, " 15"},
                        {37, " 14"},
                        {43, " 15"},
                        {49, " 2295"},
                        {56, " 645"},
                        {65, " 10"},
                        {76, " 8"}})},
             {5, place({{1, " 10"},
                        {7, " 30"},
                        {12, " p"},
                        {16, " EST"},
                        {24, " 22"},
                        {29, " 30"},
                        {37, " 27"},
                        {43, " 30"},
                        {49, " 1650"},
                        {70, " 45"},
                        {76, " 5"}})},
             {10, place({{20, "Duration"}})},
             {11, place({{29, " 10 hours  45  minutes"}, {65, "Again ? n"}})},
         }));
  EXPECT_EQ(s.cursorRow(), 12);
  EXPECT_EQ(s.cursorColumn(), 1);
  // Light green on blue everywhere, row 25 included.
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      ASSERT_EQ(s.at(r, c).fg, 10);
      ASSERT_EQ(s.at(r, c).bg, 1);
    }
  }
  EXPECT_EQ(run.state.dif, 645);
  EXPECT_EQ(run.state.hrs, 10);
  EXPECT_EQ(run.state.mins, 45);
}

TEST(MainCycle, FirstScreenShowsTheLegendAndTheStartForm) {
  const ProgramRun run = runProgramOn("");
  EXPECT_EQ(run.result.status, 1);  // the input ended at the hour prompt
  testing::expectRows(run.result.screen, withLegend({{6, "Input past end of file"}, {7, "Start"}}));
}

TEST(MainCycle, AgainAnswers) {
  // Every "y" starts another cycle, which must be typed before the next
  // answer; anything but Y, y, N and n is asked again.
  const std::vector<std::vector<std::string>> cases = {
      {"n"}, {"N"}, {"y", "n"}, {"Y", "N"}, {"", "yes", "no", "nN", "x y", "n"}};
  for (const auto& answers : cases) {
    std::string input = kRoad;
    for (const std::string& a : answers) {
      input += a + "\n";
      if (a == "y" || a == "Y") input += kRoad;
    }
    const ProgramRun run = runProgramOn(input);
    EXPECT_TRUE(run.result.exited) << input;
    EXPECT_EQ(run.result.status, 0) << input;
    EXPECT_EQ(run.state.againAnswer, "N");
  }
}

TEST(MainCycle, RepeatedAgainPromptIsWrittenAtTheSamePlace) {
  const ProgramRun run = runProgramOn(kRoad + "maybe\nn\n");
  EXPECT_EQ(run.result.status, 0);
  // The second answer is typed over the first; the rest of it stays.
  EXPECT_EQ(testing::trimmedRows(run.result.screen)[10],
            place({{29, " 10 hours  45  minutes"}, {65, "Again ? naybe"}}));
}

TEST(MainCycle, BadInputRestartsFromEitherEntry) {
  for (const std::string input : {"10\n30\np\nXYZ\n", "10\n30\np\nEST\n2\n6\n15\na\nEst\n"}) {
    const ProgramRun run = runProgramOn(input);
    EXPECT_EQ(run.result.status, 1);
    // Straight back to a cleared screen with the legend and the start form.
    testing::expectRows(run.result.screen,
                        withLegend({{6, "Input past end of file"}, {7, "Start"}}));
  }
}

TEST(MainCycle, RejectionNoticeRestartsWithoutAgainPrompt) {
  const ProgramRun run = runProgramOn("10\n30\np\nEST\n1\n10\n30\np\nEST\n\n" + kRoad + "n\n");
  EXPECT_EQ(run.result.status, 0);
  EXPECT_EQ(run.state.dif, 645);
}

TEST(MainCycle, InputEndingAtAnyPromptEndsWithStatusOne) {
  const std::string full = kRoad + "n\n";
  for (std::size_t cut = 0; cut + 1 < full.size(); ++cut) {
    if (full[cut] != '\n') continue;  // end the input right after a whole line
    const ProgramRun run = runProgramOn(full.substr(0, cut + 1));
    EXPECT_TRUE(run.result.exited);
    EXPECT_EQ(run.result.status, 1) << "cut after " << cut;
    bool found = false;
    for (const auto& row : testing::trimmedRows(run.result.screen)) {
      found = found || row.find("Input past end of file") != std::string::npos;
    }
    EXPECT_TRUE(found) << "cut after " << cut;
  }
}

// A turn that must be seen after all is run again from its start, over
// whatever the first run of it left of the state: that holds because a
// turn writes every member it reads before it reads it (the zone table
// aside, which only start-up writes). So the same keys give the same last
// screen whatever turns came before them: random turns (answers refused,
// zones refused, ends rejected, input that ends anywhere) after none and
// after whole turns of other values.
TEST(MainCycle, ATurnRunsTheSameWhateverTheTurnsBeforeIt) {
  std::mt19937 random(7);
  const auto number = [&](int low, int high) {
    return std::to_string(std::uniform_int_distribution<int>(low, high)(random));
  };
  const auto pick = [&](std::initializer_list<const char*> items) {
    return std::string(
        items.begin()[std::uniform_int_distribution<std::size_t>(0, items.size() - 1)(random)]);
  };
  const auto chance = [&](int percent) {
    return std::uniform_int_distribution<int>(0, 99)(random) < percent;
  };
  const auto wholeTurn = [&] {
    return number(1, 12) + "\n" + number(0, 59) + "\n" + pick({"a", "p"}) + "\n" +
           pick({"EST", "+3", "0", "HST"}) + "\n3\n" + number(1, 12) + "\n" + number(0, 59) + "\n" +
           pick({"a", "p"}) + "\n" + pick({"pst", "-5", "+12"}) + "\ny\n";
  };
  const auto anyLine = [&] {
    return chance(70) ? number(0, 13)
                      : pick({"a", "p", "P", "EST", "xyz", "+3", "2", "3", "1", "y", "60", ""});
  };
  for (int tail = 0; tail < 150; ++tail) {
    std::string keys;
    const int lines = std::uniform_int_distribution<int>(1, 40)(random);
    for (int i = 0; i < lines; ++i) keys += anyLine() + "\n";
    if (chance(50)) keys += "n\n";
    const ProgramRun alone = runProgramOn(keys);
    for (int before = 1; before <= 3; ++before) {
      std::string history;
      for (int turn = 0; turn < before; ++turn) history += wholeTurn();
      const ProgramRun after = runProgramOn(history + keys);
      ASSERT_EQ(after.result.screen, alone.result.screen) << history << "|" << keys;
      ASSERT_EQ(after.result.exited, alone.result.exited);
      ASSERT_EQ(after.result.status, alone.result.status);
    }
  }
}

}  // namespace
}  // namespace legwise

// Program control on whole runs: the road of one cycle as a whole screen,
// restarts after "Bad Input" and after the rejection notice, the Again
// answers, and input that ends at any prompt.
#include <random>
#include <sstream>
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

// Every member of the state, as text, for comparing two runs' last states.
std::string stateText(const CycleState& s) {
  std::ostringstream out;
  const auto entry = [&](const TimeEntry& e) {
    out << e.hour << ' ' << e.minute << " '" << e.zoneText.text() << "' " << e.grx << ' ' << e.mins
        << " | ";
  };
  entry(s.startEntry);
  entry(s.endEntry);
  out << s.day2 << " '" << s.meridiem << "' " << s.hour24 << " '" << s.whichEntry << "' " << s.grx
      << ' ' << s.adj << ' ' << s.dif << ' ' << s.hrs << ' ' << s.mins << ' ' << s.days << ' '
      << s.hoursOfDay << " '" << s.againAnswer << "'";
  for (int slot = 1; slot <= 25; ++slot) out << ' ' << s.zones[slot];
  return out.str();
}

// A turn nobody sees may run unseen, and again, seen, where it comes to
// anything that may be seen: it writes every member of the state that it
// reads before it reads it. Each key file of the table between whole turns
// (so that its own turns run unseen where they can), in blocks of several
// sizes: the last state, the last screen and the status as where every
// turn is seen.
TEST(MainCycle, UnseenTurnsLeaveTheStateAndScreenOfSeenOnes) {
  const std::string turn = "10\n30\np\nEST\n2\n6\n15\na\nPST\ny\n";
  const std::string longLine(700, '7');
  // Each goes on to more turns, but for the last ones, which end the run.
  const struct {
    const char* name;
    std::string keys;
  } kFiles[] = {
      {"the road", kRoad + "y\n"},
      {"refused answers", "13\n10\nx\n30\nq\np\nEST\n0\n2\n6\n75\n15\nA\nPST\nk\ny\n"},
      {"a refused zone", "10\n30\np\nXYZ\n1\n2\np\n+3\n2\n6\n15\na\npst\ny\n"},
      {"a refused end zone", "10\n30\np\nEST\n2\n6\n15\na\nQQQ\n9\n0\na\n0\n1\n9\n1\na\n0\nY\n"},
      {"an end not later", "10\n30\np\nEST\n1\n6\n15\na\nPST\n"},
      {"days beyond one", "1\n0\na\n+12\n300\n11\n59\np\n-12\ny\n"},
      {"numbers the long road reads", "1.5\n 7 \n\"p\"\n+5\n2.25\n1e1\n0\na\n-3\ny\n"},
      {"a line past the row", longLine + "\n10\n30\np\nEST\n2\n6\n15\na\nPST\ny\n"},
      {"editing bytes",
       "1\b10\n3\x7f"
       "30\np\x1b"
       "p\nEST\n2\n6\n15\na\nPST\ny\n"},
      {"CR and CR LF", "10\r30\r\np\rEST\r\n2\r6\r15\ra\rPST\ry\r"},
      {"the answer N", "10\n30\np\nEST\n2\n6\n15\na\nPST\nn\n"},
      {"input that ends in a turn", "10\n30\np\nEST\n2\n6\n"},
      {"input that ends in a long line", "10\n30\np\n" + longLine},
      {"a break", "10\n30\n\x03p\n"},
  };
  std::string turns;
  for (int i = 0; i < 30; ++i) turns += turn;
  for (const auto& file : kFiles) {
    const std::string keys = turns + file.keys + turns + "n\n";
    for (const std::size_t block : {std::size_t{0}, std::size_t{600}, std::size_t{97}}) {
      SCOPED_TRACE(std::string(file.name) + ", blocks of " + std::to_string(block));
      const auto run = [&](bool unseenTurns) {
        ProgramRun result;
        FileKeys host(keys, block);
        result.result = runHeadless(host, [&](Console& con) {
          con.allowUnseenStretches(unseenTurns);
          runProgram(con, result.state);
        });
        return result;
      };
      const ProgramRun seen = run(false);
      const ProgramRun unseen = run(true);
      EXPECT_EQ(stateText(unseen.state), stateText(seen.state));
      EXPECT_EQ(screenRows(unseen.result.screen), screenRows(seen.result.screen));
      EXPECT_EQ(unseen.result.screen, seen.result.screen);
      EXPECT_EQ(unseen.result.exited, seen.result.exited);
      EXPECT_EQ(unseen.result.status, seen.result.status);
    }
  }
}

}  // namespace
}  // namespace legwise

// The start and end forms: the fields with their re-asks, the 24-hour rule,
// the start and end rows, and the ending day.
#include "legwise/calculator/entry.hpp"

#include "legwise/calculator/control.hpp"
#include "legwise/calculator/duration.hpp"
#include "legwise/calculator/zones.hpp"
#include "support/support.hpp"

namespace legwise {
namespace {

using testing::place;

// What a form leaves behind. If the input ends inside the form, step keeps its initial Continue,
// so tests that expect Continue check exited as well.
struct Entered {
  HeadlessResult result;
  CycleState state;
  CycleStep step = CycleStep::Continue;
};

// The zone table is filled first because the form resolves the typed zone through it.
Entered startEntry(const std::string& input) {
  Entered e;
  fillZoneTable(e.state.zones);
  ScriptedKeys keys(typed(input));
  e.result = runHeadless(keys, [&](Console& con) { e.step = enterStartTime(con, e.state); });
  return e;
}

TEST(StartEntry, TwentyFourHourClockAndStartRow) {
  struct Case {
    const char* input;
    float hour24, grx, mins, adj;
  };
  // grx is hour24 plus the zone's offset, and mins is grx * 60 plus the minute. For 2:30 p EST
  // that is 14 + 5 = 19 and 19 * 60 + 30 = 1170. grx is not wrapped into one day: 11 p HST gives
  // 33, and 1 a at -12 gives -11.
  const Case cases[] = {
      {"2\n30\np\nEST\n", 14, 19, 1170, 5},
      {"10\n0\na\n-3\n", 10, 7, 420, -3},
      {"12\n0\na\n0\n", 0, 0, 0, 0},  // 12 a.m. is midnight
      {"12\n5\nA\n+1\n", 0, 1, 65, 1},
      {"12\n0\np\n0\n", 12, 12, 720, 0},
      {"0\n0\np\n0\n", 12, 12, 720, 0},
      {"0\n0\na\n0\n", 0, 0, 0, 0},
      {"11\n0\nP\nEST\n", 23, 28, 1680, 5},
      {"11.5\n0\np\n0\n", 23.5F, 23.5F, 1410, 0},
      {"-3\n0\np\n0\n", 9, 9, 540, 0},
      {"11\n15\np\nHST\n", 23, 33, 1995, 10},
      {"\n\na\n0\n", 0, 0, 0, 0},  // empty answers read as 0
      {"1\n30.5\na\n-12\n", 1, -11, -629.5F, -12},
  };
  for (const Case& c : cases) {
    const Entered e = startEntry(c.input);
    // Asserted before the step, which would also read Continue after a run that broke off.
    ASSERT_FALSE(e.result.exited) << c.input;
    EXPECT_EQ(e.step, CycleStep::Continue);
    EXPECT_EQ(e.state.hour24, c.hour24) << c.input;
    EXPECT_EQ(e.state.grx, c.grx) << c.input;
    EXPECT_EQ(e.state.startEntry.grx, c.grx) << c.input;
    EXPECT_EQ(e.state.startEntry.mins, c.mins) << c.input;
    EXPECT_EQ(e.state.adj, c.adj) << c.input;
  }
}

TEST(StartEntry, WholeFormAfterTheStartRow) {
  const Entered e = startEntry("2\n30\np\nEST\n");
  // After the four answers, row 5 shows the 24-hour time, the hour and minute with the zone
  // applied, the total minutes and, at column 76, the offset.
  testing::expectRows(e.result.screen, {{5, place({{1, " 2"},
                                                   {7, " 30"},
                                                   {12, " p"},
                                                   {16, " EST"},
                                                   {24, " 14"},
                                                   {29, " 30"},
                                                   {37, " 19"},
                                                   {43, " 30"},
                                                   {49, " 1170"},
                                                   {76, " 5"}})},
                                        {6, place(testing::kFormLabels)}});
  EXPECT_EQ(e.result.screen.cursorRow(), 8);
  EXPECT_EQ(e.result.screen.cursorColumn(), 1);
}

TEST(StartEntry, FieldsAskedAgainInPlace) {
  // 13 and 12.5, 60 and 59.5 are asked again; -10 passes; am, x and an
  // empty line are asked again at the a/p field.
  const Entered e = startEntry("13\n12.5\n-1.5\n60\n59.5\n-10\nam\nx\n\np\nEST\n");
  // The fields have upper limits, 12 for the hour and 59 for the minute, but negative values pass
  // and are stored as typed.
  EXPECT_EQ(e.state.startEntry.hour, -1.5F);
  EXPECT_EQ(e.state.startEntry.minute, -10);
  EXPECT_EQ(e.state.meridiem, "p");
  // Each answer is typed over the one before; what a longer one left stays.
  EXPECT_EQ(testing::trimmedRows(e.result.screen)[4].substr(0, 19), " -1.5  -105 pm  EST");
}

TEST(StartEntry, WordAtTheHourIsRefusedByTheConsole) {
  // A 13 is a number that the form turns down in place. A word already fails as a number, so the
  // message is written and the next answer goes on a lower row.
  const Entered e = startEntry("ten\n5\n");
  // "Redo from start" over "Start"; the hour asked again at (8, 1).
  // The input then ends at the minute, whose message covers "Hour  min".
  testing::expectRows(
      e.result.screen,
      {{5, " ten"}, {6, "Input past end of file"}, {7, "Redo from start"}, {8, " 5"}});
}

TEST(StartEntry, RefusedZoneIsJudgedAfterTheFirstValues) {
  // The 24-hour time is on the screen before the zone is judged, so 14 and 30 remain in row 5.
  // "Bad Input" is nine characters long and exactly covers "Hour  min" in row 6.
  const Entered e = startEntry("2\n30\np\nEet\n");
  EXPECT_EQ(e.step, CycleStep::Restart);
  testing::expectRows(
      e.result.screen,
      {{5, place({{1, " 2"}, {7, " 30"}, {12, " p"}, {16, " Eet"}, {24, " 14"}, {29, " 30"}})},
       {6, place({{1, "Bad Input"}, {12, "a/p"}, {17, "zone"}, {24, "24h"}, {29, "min"}})},
       {7, "Start"}});
}

// The day is asked before the time because the end minutes depend on it. The start form is not
// run.
Entered endEntry(const std::string& input) {
  Entered e;
  fillZoneTable(e.state.zones);
  ScriptedKeys keys(typed(input));
  e.result = runHeadless(keys, [&](Console& con) {
    askEndingDay(con, e.state);
    e.step = enterEndTime(con, e.state);
  });
  return e;
}

TEST(EndEntry, DayAdjustment) {
  struct Case {
    const char* day;
    float day2, mins;  // end minutes for 6:15 a PST
  };
  // 6:15 a PST is (6 + 8) * 60 + 15 = 855, and each day past the first adds 1440, so day 1.5 adds
  // 720. An answer of 0 or an empty line is stored as 1. 0.5 and -3 are stored as typed but take
  // nothing off the minutes. Above 365 the day is asked again.
  const Case cases[] = {
      {"2", 2, 2295},  {"3", 3, 3735},      {"365", 365, 855 + 524160}, {"1", 1, 855},
      {"0", 1, 855},   {"", 1, 855},        {"1.5", 1.5F, 855 + 720},   {"0.5", 0.5F, 855},
      {"-3", -3, 855}, {"366\n2", 2, 2295}, {"365.5\n1", 1, 855},
  };
  for (const Case& c : cases) {
    const Entered e = endEntry(std::string(c.day) + "\n6\n15\na\nPST\n");
    ASSERT_FALSE(e.result.exited) << c.day;
    EXPECT_EQ(e.state.day2, c.day2) << c.day;
    EXPECT_EQ(e.state.endEntry.mins, c.mins) << c.day;
    // The day goes into the minutes alone; grx stays 6 + 8 on every day.
    EXPECT_EQ(e.state.endEntry.grx, 14);
  }
}

TEST(EndEntry, WholeRowsAfterTheEndRow) {
  const Entered e = endEntry("2\n11\n30\nP\nEST\n");
  // The hour with the zone applied is 23 + 5 = 28, so the minutes are 28 * 60 + 30 + 1440 = 3150.
  // Here the labels stand above the answers, while the start row has them below.
  testing::expectRows(e.result.screen,
                      {{1, place({{34, "1 is starting day, "}, {56, " 2  is ending day"}})},
                       {3, place(testing::kFormLabels)},
                       {4, place({{1, " 11"},
                                  {7, " 30"},
                                  {12, " P"},
                                  {16, " EST"},
                                  {24, " 23"},
                                  {29, " 30"},
                                  {37, " 28"},
                                  {43, " 30"},
                                  {49, " 3150"},
                                  {76, " 5"}})}});
  EXPECT_EQ(e.result.screen.cursorRow(), 5);
}

TEST(EndEntry, RefusedDayLeavesItsTraces) {
  // While the day is asked again, the "a" of "day2" stands in column 11.
  ScriptedKeys keys(typed("400\n"));
  CycleState s;
  // The input holds just the refused 400, so the run stops at the repeated question and lastFrame
  // shows the screen at that point.
  const auto r = runHeadless(keys, [&](Console& con) { askEndingDay(con, s); });
  EXPECT_EQ(keys.lastFrame.text(1).substr(0, 12), "End time? a(");
  (void)r;
  // After 400 and then 2, the row ends in "day" with "ay" left from before.
  const Entered e = endEntry("400\n2\n6\n15\na\nPST\n");
  // The line for 400 is two characters longer than the line for 2, so its last two letters stay
  // uncovered.
  EXPECT_EQ(testing::trimmedRows(e.result.screen)[0],
            place({{34, "1 is starting day, "}, {56, " 2  is ending dayay"}}));
}

TEST(EndEntry, WordAtTheHourAndRefusedZone) {
  const Entered e = endEntry("2\nsix\n6\n15\na\nXST\n");
  EXPECT_EQ(e.step, CycleStep::Restart);
  // The refused "six" stays in the hour column of row 4, although the 24h column shows the
  // accepted 6. That answer was typed on row 7, and the later ones went back to row 4.
  testing::expectRows(
      e.result.screen,
      {{1, place({{34, "1 is starting day, "}, {56, " 2  is ending day"}})},
       {3, place({{1, "Hour "}, {7, "min"}, {12, "a/p"}, {17, "zone"}, {24, "24h"}})},
       {4, place({{1, " six"}, {7, " 15"}, {12, " a"}, {16, " XST"}, {24, " 6"}, {29, " 15"}})},
       {5, "Bad Input"},
       {6, "Redo from start"},
       {7, " 6"}});
}

}  // namespace
}  // namespace legwise

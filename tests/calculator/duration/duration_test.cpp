// The duration stage: breakdowns, the columns shown, the rejection notices,
// the closed form against the repeated subtraction, and a cross-check of
// whole flights against std::chrono.
#include "legwise/calculator/duration.hpp"

#include <chrono>
#include <cmath>
#include <random>

#include "legwise/calculator/control.hpp"
#include "legwise/calculator/entry.hpp"
#include "legwise/calculator/zones.hpp"
#include "support/support.hpp"

namespace legwise {
namespace {

using testing::place;

// One run of the stage: the screen it left, the state it changed and the step it returned. The
// step starts as Continue, so that value alone doesn't show that the stage returned.
struct Stage {
  HeadlessResult result;
  CycleState state;
  CycleStep step = CycleStep::Continue;
};

// Runs the stage on two minute totals without the entry forms. The input is needed where a flight
// is rejected and the notice waits for an answer.
Stage durationOf(float start, float end, const std::string& input = "") {
  Stage s;
  s.state.startEntry.mins = start;
  s.state.endEntry.mins = end;
  s.state.days = -7;  // left alone unless the days block applies
  ScriptedKeys keys(typed(input));
  s.result = runHeadless(keys, [&](Console& con) { s.step = runDurationStage(con, s.state); });
  return s;
}

TEST(Duration, Breakdowns) {
  struct Case {
    float dif, hrs, mins, days, hoursOfDay;
  };
  // Minutes carry into hours above 59, not from 60. So 59 stays 59 minutes, while 59.5 becomes 1
  // hour and -0.5 minutes. Days are split off above 24 hours: 1499 stays 24 hours 59, and 1500 is
  // 25 hours, or 1 day and 1 hour.
  const Case cases[] = {
      {1, 0, 1, -7, 0},         {59, 0, 59, -7, 0},     {60, 1, 0, -7, 0},
      {645, 10, 45, -7, 0},     {1440, 24, 0, -7, 0},   {1499, 24, 59, -7, 0},
      {1500, 25, 0, 1, 1},      {2880, 48, 0, 2, 0},    {3225, 53, 45, 2, 5},
      {59.5F, 1, -0.5F, -7, 0}, {0.5F, 0, 0.5F, -7, 0}, {525600, 8760, 0, 365, 0},
  };
  for (const Case& c : cases) {
    // A start other than 0 makes the stage really subtract. These sums are exact in float, so dif
    // can be compared for equality.
    const Stage s = durationOf(100, 100 + c.dif);
    EXPECT_EQ(s.step, CycleStep::Continue);
    EXPECT_EQ(s.state.dif, c.dif);
    EXPECT_EQ(s.state.hrs, c.hrs) << c.dif;
    EXPECT_EQ(s.state.mins, c.mins) << c.dif;
    EXPECT_EQ(s.state.days, c.days) << c.dif;
    // Where days keeps its -7 the split did not run, and the 0 given for hoursOfDay in that row is
    // a filler.
    if (c.days >= 0) {
      EXPECT_EQ(s.state.hoursOfDay, c.hoursOfDay) << c.dif;
    }
  }
}

TEST(Duration, ColumnsShown) {
  // Under one hour, the expected rows have no hrs column at 65 and no day lines in rows 7 to 9.
  const Stage shortOne = durationOf(0, 59);
  testing::expectRows(shortOne.result.screen, {{3, place({{57, "dif"}, {69, "mins"}})},
                                               {4, place({{56, " 59"}})},
                                               {5, place({{70, " 59"}})},
                                               {10, place({{20, "Duration"}})},
                                               {11, place({{29, " 0 hours  59  minutes"}})}});
  // 3225 minutes are 53 * 60 + 45, and 53 hours are 2 * 24 + 5. Rows 7 to 9 show the split into
  // days, while row 11 keeps the total of 53 hours.
  const Stage longOne = durationOf(1650, 1650 + 3225);
  testing::expectRows(longOne.result.screen,
                      {{3, place({{57, "dif "}, {65, "hrs "}, {69, "mins"}})},
                       {4, place({{56, " 3225"}, {65, " 53"}})},
                       {5, place({{70, " 45"}})},
                       {7, place({{64, " 2  days"}})},
                       {8, place({{64, " 5  hours"}})},
                       {9, place({{64, " 45  minutes"}})},
                       {10, place({{20, "Duration"}})},
                       {11, place({{29, " 53 hours  45  minutes"}})}});
  EXPECT_EQ(longOne.result.screen.cursorRow(), 12);
  EXPECT_EQ(longOne.result.screen.cursorColumn(), 1);
}

TEST(Duration, ClosedFormMatchesRepeatedSubtractionBelow2To24) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> wide(0.0F, 16777215.0F);
  // Quarter minutes from 0 to 100000 often land on the limits themselves, such as exactly 59 or
  // 60, which the wide draw would rarely hit.
  std::uniform_int_distribution<int> quarters(0, 4 * 100000);
  for (int i = 0; i < 20000; ++i) {
    const float dif = i % 2 == 0 ? wide(rng) : static_cast<float>(quarters(rng)) / 4.0F;
    CycleState s;
    // The start minutes keep their default, so the end minutes are the whole difference.
    s.endEntry.mins = dif;
    computeDuration(s);
    float mins = dif, hrs = 0;
    // Below 2^24 a float's spacing is at most 1, so each subtraction of 60 is exact and the loop
    // is a sound reference. It ends with mins above -1 and at most 59.
    while (mins > 59.0F) {
      mins = mins + -60.0F;
      hrs = hrs + 1.0F;
    }
    ASSERT_EQ(s.hrs, hrs) << dif;
    ASSERT_EQ(s.mins, mins) << dif;
    // Exactly 24 hours is left unsplit, so days is compared from 25 hours up. The inner loop takes
    // 53 to 29 and then to 5, counting 2 days.
    if (hrs > 24.0F) {
      float days = 0, hoursOfDay = hrs;
      while (hoursOfDay > 23.0F) {
        days = days + 1.0F;
        hoursOfDay = hoursOfDay + -24.0F;
      }
      ASSERT_EQ(s.days, days) << dif;
      ASSERT_EQ(s.hoursOfDay, hoursOfDay) << dif;
    }
  }
}

TEST(Duration, EndsForAnyDifference) {
  // Taking 60 from 3.0e38F or from infinity gives the same value back, so a subtracting loop would
  // never end on them. The check that hrs is above 0 also fails for NaN.
  for (float dif : {1.0e9F, 3.0e38F, INFINITY}) {
    const Stage s = durationOf(-dif, 0);
    EXPECT_EQ(s.step, CycleStep::Continue) << dif;
    EXPECT_GT(s.state.hrs, 0.0F);
  }
  // Far beyond 2^24 the breakdown is the exact one of the stored dif.
  const Stage huge = durationOf(0, 3.0e9F);
  // 3.0e9 is exactly representable as a float and is 50000000 * 60, so no minutes remain. 2083333
  // days take 49999992 of those hours and leave 8.
  EXPECT_EQ(huge.state.hrs, 50000000.0F);
  EXPECT_EQ(huge.state.mins, 0.0F);
  EXPECT_EQ(huge.state.days, 2083333.0F);
  EXPECT_EQ(huge.state.hoursOfDay, 8.0F);
  // At every magnitude from 2^24 to the largest float, the remainder is the
  // exact one, as the C library's fmod gives it.
  std::mt19937 rng(11);
  for (int e = 24; e < 128; ++e) {
    for (int i = 0; i < 50; ++i) {
      // The random part fills all 23 fraction bits and ldexp scales without rounding. A draw of
      // 4194304 gives 1.5, which at e = 24 is 25165824.
      const float dif = std::ldexp(1.0F + static_cast<float>(rng() % 8388608U) / 8388608.0F, e);
      if (!std::isfinite(dif)) continue;
      CycleState st;
      st.endEntry.mins = dif;
      computeDuration(st);
      double r = std::fmod(static_cast<double>(dif), 60.0);
      // Applies the stage's own limit of 59 to the remainder from fmod, which lies from 0 to below
      // 60.
      if (r > 59.0) r -= 60.0;
      ASSERT_EQ(st.mins, static_cast<float>(r)) << dif;
      // The hour count can need more digits than a float holds, so the expected value is rounded
      // to float before comparing.
      ASSERT_EQ(st.hrs, static_cast<float>((dif - r) / 60.0)) << dif;
    }
  }
}

TEST(RejectionNotice, SameAndEarlierThenAPause) {
  const std::map<int, std::string> common = {
      {15, place({{15, "And a second day was not requested."}})},
      {17, place({{20, "Enter 2 at the Day2 prompt"}})},
      {18, place({{22, "if you intend that"}})},
      {19, place({{10, "the ending-time is to be on the following day."}})},
      {20, " 1"}};
  // insert keeps a row that is already present, so a caller's own rows win over the common ones.
  auto withCommon = [&](std::map<int, std::string> rows) {
    rows.insert(common.begin(), common.end());
    return rows;
  };
  const Stage same = durationOf(1650, 1650, "1\n");
  EXPECT_EQ(same.step, CycleStep::Restart);
  EXPECT_FALSE(same.result.exited);
  testing::expectRows(same.result.screen,
                      withCommon({{11, place({{17, "You have entered an ending time"}})},
                                  {12, place({{17, "    which appears to be the same"}})},
                                  {13, place({{17, "    as the starting time."}})}}));
  // The pause reads a number: "abc" is refused and asked again, and the 1 then ends it.
  const Stage earlier = durationOf(2100, 780, "abc\n1\n");
  EXPECT_EQ(earlier.step, CycleStep::Restart);
  auto rows = withCommon({{11, place({{18, "You have entered an ending time"}})},
                          {12, place({{17, " which appears to be earlier than"}})},
                          {13, place({{24, " the starting time."}})}});
  // The refused word stays on row 20, where the common rows expect the 1. The accepted answer
  // moves to row 23, below the message.
  rows[20] = " abc";
  rows[22] = "Redo from start";
  rows[23] = " 1";
  testing::expectRows(earlier.result.screen, rows);
  // A fraction of a minute earlier is earlier too.
  EXPECT_EQ(durationOf(100.5F, 100.25F, "\n").step, CycleStep::Restart);
}

// Whole flights typed into the program, against std::chrono with fixed
// offsets. The zone texts and their offsets are the legend's.
TEST(Duration, RandomFlightsAgreeWithChrono) {
  using namespace std::chrono;
  const std::pair<const char*, int> zones[] = {{"EST", 5},  {"pst", 8},   {"HST", 10}, {"ADT", 3},
                                               {"+12", 12}, {"-12", -12}, {"-1", -1},  {"0", 0},
                                               {"+9", 9},   {"cdt", 5},   {"MST", 7},  {"-5", -5}};
  std::mt19937 rng(42);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  int compared = 0;
  for (int i = 0; i < 400; ++i) {
    const int h1 = pick(1, 12), m1 = pick(0, 59), h2 = pick(1, 12), m2 = pick(0, 59);
    const bool p1 = pick(0, 1) == 1, p2 = pick(0, 1) == 1;
    // The bound 11 is the last index of the 12 zones and must change with the table.
    const auto& z1 = zones[pick(0, 11)];
    const auto& z2 = zones[pick(0, 11)];
    const int day = pick(1, 4);
    // Local clock time to UTC: 12 a.m. is hour 0, 12 p.m. hour 12.
    const auto utc = [](int day0, int h, int m, bool p, int offset) {
      // The offset is what must be added to local time to reach UTC. 6:15 a.m. PST on the second
      // day is 24:00 + 6:15 + 8:00, or 2295 minutes.
      return days(day0) + hours(h % 12 + (p ? 12 : 0)) + minutes(m) + hours(offset);
    };
    // Day 1 is the starting day, hence day - 1. From 2:30 p.m. EST, minute 1170, to minute 2295
    // the flight lasts 1125 minutes.
    const auto length =
        duration_cast<minutes>(utc(day - 1, h2, m2, p2, z2.second) - utc(0, h1, m1, p1, z1.second));
    const std::string input = std::to_string(h1) + "\n" + std::to_string(m1) + "\n" +
                              (p1 ? "p" : "a") + "\n" + z1.first + "\n" + std::to_string(day) +
                              "\n" + std::to_string(h2) + "\n" + std::to_string(m2) + "\n" +
                              (p2 ? "p" : "a") + "\n" + z2.first + "\nn\n";
    CycleState state;
    ScriptedKeys keys(typed(input));
    const auto r = runHeadless(keys, [&](Console& con) { runProgram(con, state); });
    // A rejected flight stops at the pause, where the closing "n" is no number and is refused.
    // Nothing is left to answer with, so the run ends with status 1.
    if (length.count() <= 0) {
      EXPECT_EQ(r.status, 1) << input;  // rejected; the pause met the end of input
      continue;
    }
    ++compared;
    ASSERT_EQ(r.status, 0) << input;
    EXPECT_EQ(state.dif, static_cast<float>(length.count())) << input;
    // The length is positive and in whole minutes, so plain truncating division agrees with the
    // stage's limit of 59.
    EXPECT_EQ(state.hrs, static_cast<float>(duration_cast<hours>(length).count())) << input;
    EXPECT_EQ(state.mins, static_cast<float>(length.count() % 60)) << input;
    // Up to 24 hours 59 the stage leaves days alone, so there is nothing to compare.
    if (length > hours(24) + minutes(59)) {
      EXPECT_EQ(state.days, static_cast<float>(duration_cast<days>(length).count())) << input;
    }
  }
  // Keeps the test from passing with most of the flights rejected and their breakdowns unchecked.
  EXPECT_GT(compared, 200);
}

}  // namespace
}  // namespace legwise

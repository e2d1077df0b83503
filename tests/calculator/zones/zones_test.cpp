// The zone table and the resolver: every accepted text, the refused forms.
#include "legwise/calculator/zones.hpp"

#include "legwise/calculator/control.hpp"
#include "legwise/calculator/duration.hpp"
#include "legwise/calculator/entry.hpp"
#include "support/support.hpp"

namespace legwise {
namespace {

TEST(ZoneTable, FilledFromTheListText) {
  ZoneTable t;
  fillZoneTable(t);
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(t[k], static_cast<float>(k));
  // Entries 13 to 24 run from -12 up to -1: 13 - 25 is -12 and 24 - 25 is -1. Entry 25 holds the
  // zero offset.
  for (int k = 13; k <= 24; ++k) EXPECT_EQ(t[k], static_cast<float>(k - 25));
  EXPECT_EQ(t[25], 0.0F);
}

TEST(ZoneResolver, AllAcceptedTexts) {
  const std::pair<const char*, float> accepted[] = {
      {"EDT", 4},   {"edt", 4},   {"EST", 5}, {"est", 5},  {"CDT", 5},  {"cdt", 5},  {"CST", 6},
      {"cst", 6},   {"MDT", 6},   {"mdt", 6}, {"MST", 7},  {"mst", 7},  {"PDT", 7},  {"pdt", 7},
      {"PST", 8},   {"pst", 8},   {"ADT", 3}, {"adt", 3},  {"AST", 4},  {"ast", 4},  {"HST", 10},
      {"hst", 10},  {"+1", 1},    {"+2", 2},  {"+3", 3},   {"+4", 4},   {"+5", 5},   {"+6", 6},
      {"+7", 7},    {"+8", 8},    {"+9", 9},  {"+10", 10}, {"+11", 11}, {"+12", 12}, {"-12", -12},
      {"-11", -11}, {"-10", -10}, {"-9", -9}, {"-8", -8},  {"-7", -7},  {"-6", -6},  {"-5", -5},
      {"-4", -4},   {"-3", -3},   {"-2", -2}, {"-1", -1},  {"0", 0},    {"+0", 0},   {"-0", 0},
  };
  // 11 names in two cases, 24 signed numbers and three forms of zero make 49, so a row lost from
  // the table is noticed.
  ASSERT_EQ(std::size(accepted), 49U);
  for (const auto& [text, offset] : accepted) {
    CycleState s;
    fillZoneTable(s.zones);
    // Half an hour shows that the fraction survives the addition: EST gives 14.5 + 5 = 19.5, exact
    // in float.
    s.hour24 = 14.5F;
    // A structured binding is named, not captured: C++20 compilers differ.
    const std::string_view zone = text;
    const auto r = testing::runWith({}, [&](Console& con) {
      EXPECT_EQ(resolveZone(con, s, zone), CycleStep::Continue) << zone;
    });
    EXPECT_EQ(s.adj, offset) << text;
    EXPECT_EQ(s.grx, 14.5F + offset) << text;
    // An accepted zone writes nothing to the screen.
    testing::expectRows(r.screen, {});
  }
}

TEST(ZoneResolver, RefusedTextsWriteBadInputAndKeepTheLastZone) {
  // A name must be all capitals or all small letters, a number other than 0 needs its sign and no
  // leading zero, and 12 is the limit either way. Blanks are not trimmed here.
  for (const char* text : {"Est", "eST", "5", "05", "+05", "00", "-09", "+13", "-13", "", " est",
                           "est ", "GMT", "UTC", "EST,"}) {
    CycleState s;
    fillZoneTable(s.zones);
    // Values as an earlier 11 p HST would leave them, 23 + 10 = 33. A refusal must not change
    // them.
    s.grx = 33;
    s.adj = 10;
    const auto r = testing::runWith({}, [&](Console& con) {
      // The message is written where the cursor stands, and the cursor then moves on to row 7.
      con.moveCursor(6, 1);
      EXPECT_EQ(resolveZone(con, s, text), CycleStep::Restart) << '"' << text << '"';
    });
    testing::expectRows(r.screen, {{6, "Bad Input"}});
    EXPECT_EQ(r.screen.cursorRow(), 7);
    EXPECT_EQ(s.grx, 33);
    EXPECT_EQ(s.adj, 10);
  }
}

}  // namespace
}  // namespace legwise

// The screen model and the output rules: colours, scrolling of rows 1 to 24,
// the pending column, the line-fit rule and the print zones.
#include "legwise/console.hpp"
#include "support.hpp"

namespace legwise {
namespace {

using testing::expectRows;

struct Fixture : ::testing::Test {
  ScriptedKeys keys;
  Console con{keys};
};

using ScreenTest = Fixture;

TEST_F(ScreenTest, ClearAfterColoursPaintsAllRowsBlueAndWritesLightGreen) {
  con.moveCursor(3, 3);
  con.writeText("old", ItemEnding::Stay);
  con.setColours(10, 9, 11);
  EXPECT_EQ(con.screen().at(3, 3).fg, 7);  // written before: keeps its colours
  EXPECT_EQ(con.screen().at(3, 3).bg, 0);
  con.clearScreen();
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      ASSERT_EQ(con.screen().at(r, c), (Cell{' ', 10, 1, false})) << r << "," << c;
    }
  }
  EXPECT_EQ(con.screen().cursorRow(), 1);
  EXPECT_EQ(con.screen().cursorColumn(), 1);
  con.writeText("x", ItemEnding::Stay);
  EXPECT_EQ(con.screen().at(1, 1), (Cell{'x', 10, 1, false}));
}

TEST_F(ScreenTest, NewLinesAtTheBottomScrollRowsOneTo24AndLeaveRow25) {
  con.moveCursor(25, 1);
  con.writeText("row 25", ItemEnding::Stay);
  con.moveCursor(1, 1);
  con.writeText("top", ItemEnding::Stay);
  con.moveCursor(22, 1);
  con.writeText("a", ItemEnding::NewLine);
  con.writeText("b", ItemEnding::NewLine);
  con.writeText("c", ItemEnding::NewLine);
  expectRows(con.screen(), {{21, "a"}, {22, "b"}, {23, "c"}, {25, "row 25"}});
  EXPECT_EQ(con.screen().cursorRow(), 24);
  EXPECT_EQ(con.screen().cursorColumn(), 1);

  // A NewLine on row 25 scrolls rows 1 to 24 too, and lands on row 24.
  con.moveCursor(25, 8);
  con.writeText("", ItemEnding::NewLine);
  expectRows(con.screen(), {{20, "a"}, {21, "b"}, {22, "c"}, {25, "row 25"}});
  EXPECT_EQ(con.screen().cursorRow(), 24);
}

TEST_F(ScreenTest, PendingColumnAndLineFit) {
  con.moveCursor(2, 77);
  con.writeText("abcd", ItemEnding::Stay);  // fits exactly, ends in column 80
  EXPECT_EQ(con.screen().cursorRow(), 2);
  EXPECT_EQ(con.screen().cursorColumn(), 81);
  con.writeText("e", ItemEnding::Stay);  // a new line first
  con.moveCursor(5, 77);
  con.writeText("fghij", ItemEnding::Stay);  // 5 characters do not fit at 77
  con.moveCursor(8, 78);
  con.writeNumber(123, ItemEnding::Stay);  // " 123 " is 5 columns, only 3 left
  con.moveCursor(10, 1);
  con.writeText(std::string(85, 'x'), ItemEnding::Stay);  // wraps, not moved
  con.moveCursor(13, 71);
  con.writeText("1234567890", ItemEnding::NewLine);  // ends at 80: no empty row
  con.writeText("next", ItemEnding::Stay);
  con.moveCursor(20, 3);
  con.writeText("", ItemEnding::Stay);  // an empty text always fits
  expectRows(con.screen(), {{2, std::string(76, ' ') + "abcd"},
                            {3, "e"},
                            {6, "fghij"},
                            {9, " 123"},
                            {10, std::string(80, 'x')},
                            {11, "xxxxx"},
                            {13, std::string(70, ' ') + "1234567890"},
                            {14, "next"}});
}

TEST_F(ScreenTest, PrintZones) {
  con.moveCursor(5, 40);
  con.writeText(" ", ItemEnding::NextZone);
  EXPECT_EQ(con.screen().cursorColumn(), 43);
  con.moveCursor(6, 43);
  con.writeText("", ItemEnding::NextZone);  // at a zone start: on to the next
  EXPECT_EQ(con.screen().cursorColumn(), 57);
  con.writeText("", ItemEnding::NextZone);  // 57 would lead to 71: a new line
  EXPECT_EQ(con.screen().cursorRow(), 7);
  EXPECT_EQ(con.screen().cursorColumn(), 1);
  con.moveCursor(8, 1);
  con.writeText("ab", ItemEnding::NextZone);
  con.writeText("cd", ItemEnding::NextZone);
  con.writeText("ef", ItemEnding::Stay);
  expectRows(con.screen(), {{8, "ab            cd            ef"}});
}

}  // namespace
}  // namespace legwise

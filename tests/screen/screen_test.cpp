// The screen model and the output rules: colours, scrolling of rows 1 to 24,
// the pending column, the line-fit rule and the print zones; the model's
// skipping of rows it knows are blank.
#include <algorithm>
#include <cstring>
#include <random>

#include "legwise/console/console.hpp"
#include "support/support.hpp"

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

// The screen model skips rows it knows to be blank when it clears and
// scrolls. Against a plain model that always writes every cell, random
// writes, colours, clears and scrolls must leave the same cells and cursor;
// and two screens with the same cells compare equal whatever each knows.
TEST(ScreenModel, SkippingKnownBlankRowsChangesNoCell) {
  struct Plain {
    Cell cells[kRows][kColumns];
    int row = 1;
    int column = 1;
    Cell pen;
    Plain() {
      for (auto& r : cells) std::fill(std::begin(r), std::end(r), Cell{});
    }
    void scroll() {
      for (int r = 0; r + 1 < kScrollBottom; ++r) std::copy_n(cells[r + 1], kColumns, cells[r]);
      std::fill_n(cells[kScrollBottom - 1], kColumns, pen);
    }
    void newLine() {
      column = 1;
      if (row < kScrollBottom) {
        ++row;
      } else {
        scroll();
        row = kScrollBottom;
      }
    }
    void put(std::string_view text) {
      for (char c : text) {
        if (column > kColumns) newLine();
        Cell cell = pen;
        cell.ch = static_cast<std::uint8_t>(c);
        cells[row - 1][column++ - 1] = cell;
      }
    }
  };
  std::mt19937 rng(2026);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto text = [&](int length) {
    std::string t;
    for (int i = 0; i < length; ++i) t.push_back(static_cast<char>(pick(32, 255)));
    return t;
  };
  Screen screen;
  Plain plain;
  for (int step = 0; step < 20000; ++step) {
    switch (pick(0, 9)) {
      case 0: {  // new colours, often the same ones again
        const int fg = pick(0, 2) == 0 ? pick(0, 31) : 10;
        const int bg = pick(0, 2) == 0 ? pick(0, 15) : 9;
        screen.setColours(fg, bg, 0);
        plain.pen = Cell{' ', static_cast<std::uint8_t>(fg & 15), static_cast<std::uint8_t>(bg & 7),
                         fg >= 16};
        break;
      }
      case 1:
        screen.clear();
        for (auto& r : plain.cells) std::fill(std::begin(r), std::end(r), plain.pen);
        plain.row = plain.column = 1;
        break;
      case 2:
        screen.scrollUp();
        plain.scroll();
        break;
      case 3:
        screen.newLine();
        plain.newLine();
        break;
      case 4: {  // a cell of the line editor
        const int r = pick(1, kRows);
        const int c = pick(1, kColumns);
        Cell cell = plain.pen;
        cell.ch = static_cast<std::uint8_t>(pick(32, 126));
        screen.setCell(r, c, cell);
        plain.cells[r - 1][c - 1] = cell;
        break;
      }
      case 5: {  // a run at a place on one row, the cursor left alone
        const int r = pick(1, kRows);
        const int c = pick(1, kColumns);
        const std::string t = text(pick(0, kColumns + 1 - c));
        screen.putRunAt(r, c, t);
        const int row = plain.row;
        const int column = plain.column;
        plain.row = r;
        plain.column = c;
        plain.put(t);
        plain.row = row;
        plain.column = column;
        break;
      }
      default: {  // a text at the cursor, now and then a long one
        if (pick(0, 3) == 0) {
          const int r = pick(1, kRows);
          const int c = pick(1, kColumns);
          screen.moveCursor(r, c);
          plain.row = r;
          plain.column = c;
        }
        const std::string t = text(pick(0, 9) == 0 ? pick(0, 200) : pick(0, 12));
        screen.putText(t);
        plain.put(t);
        break;
      }
    }
    ASSERT_EQ(screen.cursorRow(), plain.row) << step;
    ASSERT_EQ(screen.cursorColumn(), plain.column) << step;
    for (int r = 1; r <= kRows; ++r) {
      for (int c = 1; c <= kColumns; ++c) {
        ASSERT_EQ(screen.at(r, c), plain.cells[r - 1][c - 1]) << step << " at " << r << "," << c;
      }
    }
  }
  // The same cells reached another way: equal, though what each screen
  // knows of its blank rows differs.
  Screen same;
  same.setColours(screen.foreground(), screen.background(), screen.border());
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) same.setCell(r, c, screen.at(r, c));
  }
  same.moveCursor(screen.cursorRow(), screen.cursorColumn());
  EXPECT_TRUE(same == screen);
  same.setCell(1, 1, Cell{'#', 1, 2, false});
  EXPECT_FALSE(same == screen);
}

}  // namespace
}  // namespace legwise

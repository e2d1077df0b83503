// The screen model: 25 rows by 80 columns of cells, one cursor, the current
// colours and the scrolling region of rows 1 to 24. A plain value with no I/O:
// copies are frames, and two screens compare equal cell for cell.
//
// Rows and columns are 1-based. The cursor column may be 81, the pending
// column: a character has just gone into column 80 and the next one starts
// the next line. Row 25 lies outside the scrolling region.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace legwise {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
inline constexpr int kScrollBottom = 24;

struct Cell {
  std::uint8_t ch = ' ';  // code page 437
  std::uint8_t fg = 7;    // 0 to 15
  std::uint8_t bg = 0;    // 0 to 7
  bool blink = false;
  bool operator==(const Cell&) const = default;
};

enum class CursorShape : std::uint8_t { Underline, Block };

using Row = std::array<Cell, kColumns>;

class Screen {
 public:
  Screen();

  // Cells are read here and written through the operations below, so that
  // the model always knows which rows it has written.
  const Cell& at(int row, int column) const { return rows_[row - 1][column - 1]; }
  const Row& row(int r) const { return rows_[r - 1]; }
  // Characters in the current colours from (row, column), all on that row;
  // the cursor stays where it is.
  void putRunAt(int row, int column, std::string_view text) {
    known_.forget(row);
    putRun(row, column, text);
  }
  void setCell(int row, int column, Cell cell) {
    known_.forget(row);
    rows_[row - 1][column - 1] = cell;
  }

  int cursorRow() const { return cursorRow_; }
  int cursorColumn() const { return cursorColumn_; }
  int foreground() const { return fg_; }
  int background() const { return bg_; }
  int border() const { return border_; }
  bool keyLabels() const { return keyLabels_; }
  bool cursorVisible() const { return cursorVisible_; }
  CursorShape cursorShape() const { return cursorShape_; }

  // Everything but the cells: the cursor, the colours and the modes. A
  // console that wrote no cells for a while goes back to where it was by
  // these alone.
  struct Settings {
    int cursorRow, cursorColumn, fg, bg, border;
    bool keyLabels, cursorVisible;
    CursorShape cursorShape;
    Cell pen;
  };
  Settings settings() const {
    return {cursorRow_, cursorColumn_,  fg_,          bg_, border_,
            keyLabels_, cursorVisible_, cursorShape_, pen_};
  }
  void restore(const Settings& s) {
    cursorRow_ = s.cursorRow;
    cursorColumn_ = s.cursorColumn;
    fg_ = s.fg;
    bg_ = s.bg;
    border_ = s.border;
    keyLabels_ = s.keyLabels;
    cursorVisible_ = s.cursorVisible;
    cursorShape_ = s.cursorShape;
    pen_ = s.pen;
  }

  // Colours and cursor are not range-checked here; the console checks them.
  void setColours(int fg, int bg, int border);
  void setKeyLabels(bool on) { keyLabels_ = on; }
  void setCursorVisible(bool shown) { cursorVisible_ = shown; }
  void setCursorShape(CursorShape shape) { cursorShape_ = shape; }
  void moveCursor(int row, int column);

  // A text at the cursor in the current colours, a row's stretch at a time;
  // a pending column starts a new line first.
  void putText(std::string_view text) {
    // Nearly every text fits on the rest of its row.
    if (cursorColumn_ + text.size() <= kColumns + 1U) {
      known_.forget(cursorRow_);
      putRun(cursorRow_, cursorColumn_, text);
      cursorColumn_ += static_cast<int>(text.size());
    } else {
      putWrapping(text);
    }
  }
  // Column 1 of the next row; rows 24 and 25 scroll rows 1 to 24 up.
  void newLine() {
    cursorColumn_ = 1;
    if (cursorRow_ < kScrollBottom) {
      ++cursorRow_;
    } else {
      scrollUp();
      cursorRow_ = kScrollBottom;
    }
  }
  void scrollUp();
  // All 25 rows blank in the current colours, cursor to (1, 1).
  void clear();

  // The row as its 80 code page 437 bytes.
  std::string text(int row) const;

  bool operator==(const Screen&) const = default;

 private:
  // Which rows are certainly all one blank, so that clearing and scrolling
  // need not write them again: a cache, not part of the screen's value, so it
  // takes no part in comparing two screens.
  struct KnownBlankRows {
    std::bitset<kRows> rows;  // rows[r - 1] for row r
    Cell blank;
    void forget(int row) { rows.reset(static_cast<std::size_t>(row - 1)); }
    bool has(int row) const { return rows.test(static_cast<std::size_t>(row - 1)); }
    void set(int row, bool known) { rows.set(static_cast<std::size_t>(row - 1), known); }
    bool operator==(const KnownBlankRows&) const { return true; }
  };

  // The characters of a text into the cells from (row, column), all on that
  // row, each in the current colours.
  void putRun(int row, int column, std::string_view text) {
    Cell* cell = &rows_[row - 1][column - 1];
    for (const char c : text) {
      *cell = pen_;
      cell->ch = static_cast<std::uint8_t>(c);
      ++cell;
    }
  }
  void putWrapping(std::string_view text);

  std::array<Row, kRows> rows_;
  KnownBlankRows known_;
  // Each of these is in Settings.
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  int fg_ = 7;
  int bg_ = 0;
  int border_ = 0;
  bool keyLabels_ = false;
  bool cursorVisible_ = false;
  CursorShape cursorShape_ = CursorShape::Underline;
  Cell pen_;  // a blank in the current colours
};

}  // namespace legwise

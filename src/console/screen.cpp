// Screen model operations. Scrolling and clearing move and fill whole rows.
#include "legwise/screen.hpp"

#include <algorithm>

namespace legwise {

Screen::Screen() {
  for (auto& r : rows_) r.fill(Cell{});
}

void Screen::setColours(int fg, int bg, int border) {
  fg_ = fg;
  bg_ = bg;
  border_ = border;
}

void Screen::moveCursor(int row, int column) {
  cursorRow_ = row;
  cursorColumn_ = column;
}

Cell Screen::blank() const {
  return Cell{' ', static_cast<std::uint8_t>(fg_ & 15), static_cast<std::uint8_t>(bg_ & 7),
              fg_ >= 16};
}

void Screen::putChar(std::uint8_t ch) {
  if (cursorColumn_ > kColumns) newLine();
  Cell c = blank();
  c.ch = ch;
  at(cursorRow_, cursorColumn_) = c;
  ++cursorColumn_;
}

void Screen::scrollUp() {
  std::rotate(rows_.begin(), rows_.begin() + 1, rows_.begin() + kScrollBottom);
  rows_[kScrollBottom - 1].fill(blank());
}

void Screen::newLine() {
  cursorColumn_ = 1;
  if (cursorRow_ < kScrollBottom) {
    ++cursorRow_;
  } else {
    scrollUp();
    cursorRow_ = kScrollBottom;
  }
}

void Screen::clear() {
  const Cell b = blank();
  for (auto& r : rows_) r.fill(b);
  cursorRow_ = 1;
  cursorColumn_ = 1;
}

std::string Screen::text(int row) const {
  std::string s;
  s.reserve(kColumns);
  for (const Cell& c : rows_[row - 1]) s.push_back(static_cast<char>(c.ch));
  return s;
}

}  // namespace legwise

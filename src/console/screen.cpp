// Screen model operations. Scrolling and clearing move and fill whole rows.
#include "legwise/screen.hpp"

#include <algorithm>
#include <cstring>

namespace legwise {

Screen::Screen() {
  for (auto& r : rows_) r.fill(Cell{});
}

void Screen::setColours(int fg, int bg, int border) {
  fg_ = fg;
  bg_ = bg;
  border_ = border;
  pen_ = Cell{' ', static_cast<std::uint8_t>(fg & 15), static_cast<std::uint8_t>(bg & 7), fg >= 16};
}

void Screen::moveCursor(int row, int column) {
  cursorRow_ = row;
  cursorColumn_ = column;
}

void Screen::putChar(std::uint8_t ch) {
  if (cursorColumn_ > kColumns) newLine();
  Cell c = pen_;
  c.ch = ch;
  at(cursorRow_, cursorColumn_) = c;
  ++cursorColumn_;
}

void Screen::putText(std::string_view text) {
  while (!text.empty()) {
    if (cursorColumn_ > kColumns) newLine();
    const std::size_t n =
        std::min(text.size(), static_cast<std::size_t>(kColumns + 1 - cursorColumn_));
    Cell* cell = &at(cursorRow_, cursorColumn_);
    for (std::size_t i = 0; i < n; ++i) {
      cell[i] = pen_;
      cell[i].ch = static_cast<std::uint8_t>(text[i]);
    }
    cursorColumn_ += static_cast<int>(n);
    text.remove_prefix(n);
  }
}

void Screen::scrollUp() {
  std::memmove(&rows_[0], &rows_[1], sizeof(Row) * (kScrollBottom - 1));
  rows_[kScrollBottom - 1].fill(pen_);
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
  rows_[0].fill(pen_);
  for (std::size_t r = 1; r < rows_.size(); ++r) rows_[r] = rows_[0];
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

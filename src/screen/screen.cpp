// Screen model operations. Scrolling and clearing move and fill whole rows,
// and leave alone the rows known to be blank already: a cycle of the form
// writes a dozen rows, and clearing or scrolling the others again would be
// most of the work of a cycle.
#include "legwise/screen/screen.hpp"

#include <algorithm>

namespace legwise {

// The cells are blanks already, each made by its own initialiser, so every
// row is known to be the default blank.
Screen::Screen() {
  known_.rows.set();
  known_.blank = Cell{};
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

void Screen::putWrapping(std::string_view text) {
  while (!text.empty()) {
    if (cursorColumn_ > kColumns) newLine();
    const std::size_t n =
        std::min(text.size(), static_cast<std::size_t>(kColumns + 1 - cursorColumn_));
    known_.forget(cursorRow_);
    putRun(cursorRow_, cursorColumn_, text.substr(0, n));
    cursorColumn_ += static_cast<int>(n);
    text.remove_prefix(n);
  }
}

void Screen::scrollUp() {
  // Row r takes row r + 1's cells unless both are the known blank already.
  for (int r = 1; r < kScrollBottom; ++r) {
    if (!(known_.has(r) && known_.has(r + 1))) rows_[r - 1] = rows_[r];
    known_.set(r, known_.has(r + 1));
  }
  const bool sameBlank = pen_ == known_.blank;
  if (!(sameBlank && known_.has(kScrollBottom))) rows_[kScrollBottom - 1].fill(pen_);
  known_.set(kScrollBottom, sameBlank);
}

void Screen::clear() {
  const bool sameBlank = pen_ == known_.blank;
  for (int r = 1; r <= kRows; ++r) {
    if (!(sameBlank && known_.has(r))) rows_[r - 1].fill(pen_);
  }
  known_.rows.set();
  known_.blank = pen_;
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

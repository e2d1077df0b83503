// Screen model operations. Scrolling and clearing move and fill whole rows.
#include "legwise/screen.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace legwise {

Screen::Screen() {
  for (auto& r : rows_) r.fill(Cell{});
}

void Screen::setColours(int fg, int bg, int border) {
  fg_ = fg;
  bg_ = bg;
  border_ = border;
  // The pen holds what later writes use; cells already on the screen keep their colours. A
  // foreground from 16 up is split into its low four bits and the flag, so 20 is stored as 4 with
  // the flag set. The border is not part of the pen.
  pen_ = Cell{' ', static_cast<std::uint8_t>(fg & 15), static_cast<std::uint8_t>(bg & 7), fg >= 16};
}

void Screen::moveCursor(int row, int column) {
  cursorRow_ = row;
  cursorColumn_ = column;
}

void Screen::putText(std::string_view text) {
  while (!text.empty()) {
    // A text that just fills its row leaves the cursor at kColumns + 1, and the move to the next
    // row waits for a further character. Without that wait, filling the bottom row of the
    // scrolling region would scroll it at once.
    if (cursorColumn_ > kColumns) newLine();
    const std::size_t n =
        std::min(text.size(), static_cast<std::size_t>(kColumns + 1 - cursorColumn_));
    // A cell is four bytes with the character first: the pen's colours with
    // the character's byte in place of the blank, one word per cell.
    const std::uint32_t colours = std::bit_cast<std::uint32_t>(pen_) & ~0xFFU;
    auto* cell = reinterpret_cast<unsigned char*>(&at(cursorRow_, cursorColumn_));
    std::size_t i = 0;
#ifdef __SSE2__
    // Sixteen characters at a time, each widened to its word.
    const __m128i zero = _mm_setzero_si128();
    // Each widened character has zeros in its upper three bytes and the pen word has zero in its
    // character byte, so an OR joins them without disturbing either.
    const __m128i pen = _mm_set1_epi32(static_cast<int>(colours));
    for (; i + 16 <= n; i += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
      const __m128i lo = _mm_unpacklo_epi8(bytes, zero);
      const __m128i hi = _mm_unpackhi_epi8(bytes, zero);
      auto* out = reinterpret_cast<__m128i*>(cell + i * sizeof(Cell));
      _mm_storeu_si128(out, _mm_or_si128(_mm_unpacklo_epi16(lo, zero), pen));
      _mm_storeu_si128(out + 1, _mm_or_si128(_mm_unpackhi_epi16(lo, zero), pen));
      _mm_storeu_si128(out + 2, _mm_or_si128(_mm_unpacklo_epi16(hi, zero), pen));
      _mm_storeu_si128(out + 3, _mm_or_si128(_mm_unpackhi_epi16(hi, zero), pen));
    }
#endif
    // Takes the up to 15 characters left over, or the whole stretch where SSE2 is absent.
    for (; i < n; ++i) {
      const std::uint32_t word = colours | static_cast<std::uint8_t>(text[i]);
      std::memcpy(cell + i * sizeof(Cell), &word, sizeof word);
    }
    cursorColumn_ += static_cast<int>(n);
    text.remove_prefix(n);
  }
}

void Screen::scrollUp() {
  // Source and destination overlap, hence memmove. Rows below kScrollBottom stay as they are.
  std::memmove(&rows_[0], &rows_[1], sizeof(Row) * (kScrollBottom - 1));
  rows_[kScrollBottom - 1].fill(pen_);
}

// From the region's last row, or any row below it, the region scrolls and the cursor ends on
// kScrollBottom.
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
  const auto word = std::bit_cast<std::uint32_t>(pen_);
  auto* cell = reinterpret_cast<unsigned char*>(rows_.data());
  constexpr std::size_t cells = static_cast<std::size_t>(kRows) * kColumns;
#ifdef __SSE2__
  // Four cells go in per store with no loop for a remainder, so the count must divide by four.
  static_assert(cells % 4 == 0);
  const __m128i pen = _mm_set1_epi32(static_cast<int>(word));
  for (std::size_t i = 0; i < cells; i += 4) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(cell + i * sizeof(Cell)), pen);
  }
#else
  for (std::size_t i = 0; i < cells; ++i) std::memcpy(cell + i * sizeof(Cell), &word, sizeof word);
#endif
  cursorRow_ = 1;
  cursorColumn_ = 1;
}

// Rows count from 1, and trailing blanks are kept, so the result is kColumns characters long.
std::string Screen::text(int row) const {
  std::string s;
  s.reserve(kColumns);
  for (const Cell& c : rows_[row - 1]) s.push_back(static_cast<char>(c.ch));
  return s;
}

}  // namespace legwise

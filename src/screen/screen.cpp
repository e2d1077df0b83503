// Screen model operations. Scrolling and clearing move and fill whole rows,
// and leave alone the rows known to be blank already: a cycle of the form
// writes a dozen rows, and clearing or scrolling the others again would be
// most of the work of a cycle.
#include "legwise/screen/screen.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

#include "legwise/screen/bit_cast.hpp"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace legwise {

namespace {

constexpr std::uint32_t kAllRows = (1U << kRows) - 1;
constexpr std::uint32_t kRow25 = 1U << (kRows - 1);

// Fills the rows whose bits are set, one word per cell. Clearing is most of what the screen model's
// memory sees; a 32-byte version chosen at run time did not pay for the
// processor probe it costs at every start.
void fillRows(Row* rows, std::uint32_t which, std::uint32_t word) {
  for (; which != 0; which &= which - 1) {
    auto* cell = reinterpret_cast<unsigned char*>(rows[std::countr_zero(which)].data());
#ifdef __SSE2__
    // A row's twenty 16-byte stores with no loop between them, as a row is
    // copied: one store a step held the stores back (the screen batch of
    // scripts/batch_bench.sh took 0.88x the time at four a step, and
    // 134.5 M -> 129.5 M instructions at all twenty, in the same time).
    const __m128i four = _mm_set1_epi32(static_cast<int>(word));
#pragma GCC unroll 20
    for (std::size_t i = 0; i < sizeof(Row); i += 16)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(cell + i), four);
#else
    for (std::size_t i = 0; i < kColumns; ++i)
      std::memcpy(cell + i * sizeof(Cell), &word, sizeof word);
#endif
  }
}

}  // namespace

// The cells are blanks already, each made by its own initialiser: filling
// them again cost 16,000 instructions of every start.
Screen::Screen() {
  known_.rows = kAllRows;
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
  const std::uint32_t colours = penColours();
  while (!text.empty()) {
    if (cursorColumn_ > kColumns) newLine();
    const std::size_t n =
        std::min(text.size(), static_cast<std::size_t>(kColumns + 1 - cursorColumn_));
    known_.forget(cursorRow_);
    detail::putRun(text.data(), n, cellBytes(cursorRow_, cursorColumn_), colours);
    cursorColumn_ += static_cast<int>(n);
    text.remove_prefix(n);
  }
}

void Screen::copyRow(int from, int to) {
  const auto* source = reinterpret_cast<const unsigned char*>(rows_[from - 1].data());
  auto* target = reinterpret_cast<unsigned char*>(rows_[to - 1].data());
#ifdef __SSE2__
  // Sixteen-byte moves: a row is too short for the string-move instruction
  // the compiler would pick to pay off.
#pragma GCC unroll 20
  for (std::size_t i = 0; i < sizeof(Row); i += 16) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i)));
  }
#else
  std::memcpy(target, source, sizeof(Row));
#endif
}

void Screen::scrollUp() {
  // Row r takes row r + 1's cells unless both are the known blank already:
  // the rows to copy found at once from the known rows' bits (bit r - 1 for
  // row r), not tested row by row.
  constexpr std::uint32_t kUpper = (1U << (kScrollBottom - 1)) - 1;  // rows 1 to 23
  for (std::uint32_t copy = ~(known_.rows & known_.rows >> 1) & kUpper; copy != 0;
       copy &= copy - 1) {
    const int r = std::countr_zero(copy) + 1;
    copyRow(r + 1, r);
  }
  const bool sameBlank = pen_ == known_.blank;
  if (!(sameBlank && known_.has(kScrollBottom))) {
    fillRows(rows_.data(), 1U << (kScrollBottom - 1), bitCast<std::uint32_t>(pen_));
  }
  known_.rows = ((known_.rows >> 1) & (kAllRows >> 2)) |
                (sameBlank ? 1U << (kScrollBottom - 1) : 0U) | (known_.rows & kRow25);
}

void Screen::clear() {
  const bool sameBlank = pen_ == known_.blank;
  fillRows(rows_.data(), sameBlank ? ~known_.rows & kAllRows : kAllRows,
           bitCast<std::uint32_t>(pen_));
  known_.rows = kAllRows;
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

// Writing a run of characters into a row's cells, a word per cell: the
// screen model's one write path. Internal to the screen model (namespace
// detail), yet a public header: Screen::putText is inline in screen.hpp so
// that the form's fixed texts, whose lengths are known where they are
// written, compile to their few stores, and it needs these steps in view.
// Out of line the 20,000 cycles of scripts/batch_bench.sh took about 15%
// longer. Only screen.hpp includes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "legwise/screen/always_inline.hpp"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace legwise {

namespace detail {

inline constexpr std::size_t kCellBytes = 4;  // the character, then its colours

#ifdef __SSE2__
// Sixteen, eight or four characters widened to their words.
LEGWISE_ALWAYS_INLINE inline void widen16(const char* text, unsigned char* cell, __m128i pen) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
  const __m128i lo = _mm_unpacklo_epi8(bytes, zero);
  const __m128i hi = _mm_unpackhi_epi8(bytes, zero);
  auto* out = reinterpret_cast<__m128i*>(cell);
  _mm_storeu_si128(out, _mm_or_si128(_mm_unpacklo_epi16(lo, zero), pen));
  _mm_storeu_si128(out + 1, _mm_or_si128(_mm_unpackhi_epi16(lo, zero), pen));
  _mm_storeu_si128(out + 2, _mm_or_si128(_mm_unpacklo_epi16(hi, zero), pen));
  _mm_storeu_si128(out + 3, _mm_or_si128(_mm_unpackhi_epi16(hi, zero), pen));
}

LEGWISE_ALWAYS_INLINE inline void widen8(const char* text, unsigned char* cell, __m128i pen) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i lo =
      _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(text)), zero);
  auto* out = reinterpret_cast<__m128i*>(cell);
  _mm_storeu_si128(out, _mm_or_si128(_mm_unpacklo_epi16(lo, zero), pen));
  _mm_storeu_si128(out + 1, _mm_or_si128(_mm_unpackhi_epi16(lo, zero), pen));
}

// Four characters held in a word, first character lowest.
LEGWISE_ALWAYS_INLINE inline void widen4(std::uint32_t four, unsigned char* cell, __m128i pen) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i bytes = _mm_cvtsi32_si128(static_cast<int>(four));
  const __m128i words = _mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(cell), _mm_or_si128(words, pen));
}

LEGWISE_ALWAYS_INLINE inline void widen4(const char* text, unsigned char* cell, __m128i pen) {
  std::uint32_t four = 0;
  std::memcpy(&four, text, sizeof four);
  widen4(four, cell, pen);
}
#endif

// A run of n characters into n cells: each cell is the pen's colours with the
// character's byte in place of the blank. Runs that are not a multiple of the
// widening steps end with a step that overlaps the one before: the overlapped
// cells get the same words twice, and no run needs a loop of single characters.
LEGWISE_ALWAYS_INLINE inline void putRun(const char* text, std::size_t n, unsigned char* cell,
                                         std::uint32_t colours) {
  // One character, a prompt's blank or a one-letter answer's echo, as its
  // word alone: no pen widened for it.
  if (n == 1) {
    const std::uint32_t word = colours | static_cast<std::uint8_t>(text[0]);
    std::memcpy(cell, &word, sizeof word);
    return;
  }
#ifdef __SSE2__
  const __m128i pen = _mm_set1_epi32(static_cast<int>(colours));
  if (n >= 16) {
    for (std::size_t i = 0; i + 16 < n; i += 16) widen16(text + i, cell + i * kCellBytes, pen);
    widen16(text + n - 16, cell + (n - 16) * kCellBytes, pen);
    return;
  }
  if (n >= 8) {
    widen8(text, cell, pen);
    widen8(text + n - 8, cell + (n - 8) * kCellBytes, pen);
    return;
  }
  if (n >= 4) {
    widen4(text, cell, pen);
    widen4(text + n - 4, cell + (n - 4) * kCellBytes, pen);
    return;
  }
#endif
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t word = colours | static_cast<std::uint8_t>(text[i]);
    std::memcpy(cell + i * kCellBytes, &word, sizeof word);
  }
}

// The first n (at most eight) of eight characters held in a word, first
// lowest, into the first n of eight cells, which must all be the row's;
// the cells after the n-th keep their words. Every one of the eight is read
// and written, so that no branch depends on n.
LEGWISE_ALWAYS_INLINE inline void putShortRun(std::uint64_t chars, std::size_t n,
                                              unsigned char* cell, std::uint32_t colours) {
#ifdef __SSE2__
  const __m128i zero = _mm_setzero_si128();
  const __m128i pen = _mm_set1_epi32(static_cast<int>(colours));
  const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&chars));
  const __m128i lo = _mm_unpacklo_epi8(bytes, zero);
  const __m128i count = _mm_set1_epi32(static_cast<int>(n));
  // Cells in the text: i < n.
  const __m128i first = _mm_cmpgt_epi32(count, _mm_setr_epi32(0, 1, 2, 3));
  const __m128i second = _mm_cmpgt_epi32(count, _mm_setr_epi32(4, 5, 6, 7));
  auto* out = reinterpret_cast<__m128i*>(cell);
  const __m128i old0 = _mm_loadu_si128(out);
  const __m128i old1 = _mm_loadu_si128(out + 1);
  const __m128i new0 = _mm_or_si128(_mm_unpacklo_epi16(lo, zero), pen);
  const __m128i new1 = _mm_or_si128(_mm_unpackhi_epi16(lo, zero), pen);
  _mm_storeu_si128(out, _mm_or_si128(_mm_and_si128(first, new0), _mm_andnot_si128(first, old0)));
  _mm_storeu_si128(out + 1,
                   _mm_or_si128(_mm_and_si128(second, new1), _mm_andnot_si128(second, old1)));
#else
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t word = colours | static_cast<std::uint8_t>(chars >> (8 * i));
    std::memcpy(cell + i * kCellBytes, &word, sizeof word);
  }
#endif
}

}  // namespace detail
}  // namespace legwise

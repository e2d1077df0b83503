// The number display format: a sign position, at most seven significant
// digits rounded from the exact binary32 value with ties away from zero, no
// zero before the point, and the exponent form beyond seven places.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "legwise/screen/always_inline.hpp"

namespace legwise {

std::string formatNumber(float value);

// The same text into a buffer of at least kMaxNumberText bytes; returns its
// length. Whole numbers, nearly all this program shows, take no allocation.
inline constexpr std::size_t kMaxNumberText = 13;
std::size_t formatNumber(float value, char* out);

namespace detail {
// The characters of the numbers 0 to 99 as two digits, the tens first.
inline constexpr auto kDigitPairs = [] {
  std::array<std::array<char, 2>, 100> pairs{};
  for (unsigned i = 0; i < 100; ++i) {
    pairs[i][0] = static_cast<char>('0' + i / 10);
    pairs[i][1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// The two digits of a number below 100 to `out`.
inline void putPair(char* out, std::uint32_t two) {
  std::memcpy(out, kDigitPairs[two].data(), 2);
}

// The digits of a whole number below 10^7, each as its character: counted
// by comparison and written two at a time from the right, which halves the
// divisions. Inline: each caller writes its one or two digits in place.
LEGWISE_ALWAYS_INLINE inline std::size_t putDigits(std::uint32_t whole, char* out) {
  // One and two digits, nearly every value of a duration, at once.
  if (whole < 10) {
    out[0] = static_cast<char>('0' + whole);
    return 1;
  }
  if (whole < 100) {
    putPair(out, whole);
    return 2;
  }
  // Three and four digits, the minutes of most flights, as two pairs.
  if (whole < 10000) {
    const std::uint32_t high = whole / 100;
    std::size_t n = 0;
    if (high < 10) {
      out[n++] = static_cast<char>('0' + high);
    } else {
      putPair(out, high);
      n = 2;
    }
    putPair(out + n, whole - high * 100);
    return n + 2;
  }
  const std::size_t digits = whole < 100000 ? 5 : whole < 1000000 ? 6 : 7;
  std::size_t i = digits;
  std::uint32_t v = whole;
  while (v >= 10) {
    i -= 2;
    putPair(out + i, v % 100);
    v /= 100;
  }
  if (i > 0) out[0] = static_cast<char>('0' + v);
  return digits;
}

// Converted to an integer and back, a whole number below 10^7 is itself;
// its at most seven digits need no rounding and no exponent. False for
// any other number.
inline bool wholeBelow1e7(float value, std::uint32_t& whole) {
  const float magnitude = std::fabs(value);
  if (!(magnitude < 1.0e7F)) return false;
  whole = static_cast<std::uint32_t>(magnitude);
  return static_cast<float>(whole) == magnitude;
}

// formatNumberTrimmed of any number but a whole one below 10^7.
std::size_t formatOtherTrimmed(float value, char* out);
}  // namespace detail

// The same text without the blank of the sign position of a number that is
// not negative (a field of the results stream), into a buffer of at least
// kMaxNumberText bytes; returns its length. Inline, the whole numbers: the
// results line writes five or six a cycle.
LEGWISE_ALWAYS_INLINE inline std::size_t formatNumberTrimmed(float value, char* out) {
  // Not negative (-0 is 0 here, and shows as 0) and below 10^7: whole
  // where converted to an integer and back it is itself.
  if (value >= 0.0F && value < 1.0e7F) [[likely]] {
    const auto whole = static_cast<std::uint32_t>(value);
    if (static_cast<float>(whole) == value) [[likely]]
      return detail::putDigits(whole, out);
  }
  return detail::formatOtherTrimmed(value, out);
}

// Whole numbers below 10^7, nearly all this program shows: the text into a
// buffer of at least 8 bytes and its length; 0 for any other number.
std::size_t wholeNumberText(float value, char* out);

}  // namespace legwise

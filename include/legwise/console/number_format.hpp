// The number display format: a sign position, at most seven significant
// digits rounded from the exact binary32 value with ties away from zero, no
// zero before the point, and the exponent form beyond seven places.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "legwise/screen/always_inline.hpp"

namespace legwise {

static_assert(std::endian::native == std::endian::little,
              "a number's characters are stored as a word, the first in the lowest byte");

std::string formatNumber(float value);

// The same text into a buffer of at least kMaxNumberText bytes; returns its
// length. Whole numbers, nearly all this program shows, take no allocation.
inline constexpr std::size_t kMaxNumberText = 13;
std::size_t formatNumber(float value, char* out);

namespace detail {
// Two digits as their characters in a word, the tens lowest.
inline constexpr auto kDigitPairs = [] {
  std::array<std::uint16_t, 100> pairs{};
  for (unsigned i = 0; i < 100; ++i)
    pairs[i] = static_cast<std::uint16_t>(('0' + i / 10) | ('0' + i % 10) << 8U);
  return pairs;
}();

// The two digits of a number below 100 to `out`.
LEGWISE_ALWAYS_INLINE inline void putPair(char* out, std::uint32_t two) {
  std::memcpy(out, &kDigitPairs[two], 2);
}

// The digits of a whole number below 10^7, each as its character: counted
// by comparison and written two at a time from the right, which halves the
// divisions (the 20,000-cycle runs of scripts/batch_bench.sh, counted by
// callgrind: 0.5 M fewer instructions with --results, 9 M fewer with the
// screen).
// Inline: each caller writes its one or two digits in place.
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
LEGWISE_ALWAYS_INLINE inline bool wholeBelow1e7(float value, std::uint32_t& whole) {
  const float magnitude = std::fabs(value);
  if (!(magnitude < 1.0e7F)) return false;
  whole = static_cast<std::uint32_t>(magnitude);
  return static_cast<float>(whole) == magnitude;
}

// The digits of a whole number below 10^4 in a word, the first lowest, and
// their count: with no branch on the count, which changes from one number
// to the next.
LEGWISE_ALWAYS_INLINE inline std::uint64_t shortDigits(std::uint32_t whole, std::size_t& digits) {
  const std::uint32_t high = whole / 100;
  // Four digits, the thousands lowest, of which the first ones are zeros
  // to drop.
  const std::uint64_t hundreds = kDigitPairs[high];
  const std::uint64_t rest = kDigitPairs[whole - high * 100];
  const std::uint64_t four = hundreds | rest << 16U;
  digits = 1 + static_cast<std::size_t>(whole >= 10) + static_cast<std::size_t>(whole >= 100) +
           static_cast<std::size_t>(whole >= 1000);
  return four >> (8 * (4 - digits));
}
}  // namespace detail

namespace detail {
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

// A whole number of magnitude below 10^4, nearly every number the form
// shows, as the screen writes it (the sign position, the digits, a blank
// after them) in `chars`, the first character lowest; returns the length,
// 3 to 6, or 0 for any other number. The count of digits changes from one
// number to the next, and here it takes no branch (nor does the write of
// the cells, Screen::putShortText).
LEGWISE_ALWAYS_INLINE inline std::size_t shortNumberText(float value, std::uint64_t& chars) {
  const float magnitude = std::fabs(value);
  if (!(magnitude < 1.0e4F)) [[unlikely]]
    return 0;
  const auto whole = static_cast<std::uint32_t>(magnitude);
  if (static_cast<float>(whole) != magnitude) [[unlikely]]
    return 0;
  std::size_t digits = 0;
  const std::uint64_t text = detail::shortDigits(whole, digits);
  const std::uint64_t sign = value < 0.0F ? std::uint64_t{'-'} : std::uint64_t{' '};
  chars = sign | text << 8U | std::uint64_t{' '} << (8 * (digits + 1));
  return digits + 2;
}

// Whole numbers below 10^7, nearly all this program shows: the text into a
// buffer of at least 8 bytes and its length; 0 for any other number.
std::size_t wholeNumberText(float value, char* out);

}  // namespace legwise

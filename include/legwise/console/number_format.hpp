// The number display format: a sign position, at most seven significant
// digits rounded from the exact binary32 value with ties away from zero, no
// zero before the point, and the exponent form beyond seven places.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace legwise {

std::string formatNumber(float value);

// The same text into a buffer of at least kMaxNumberText bytes; returns its
// length. Whole numbers, nearly all this program shows, take no allocation.
inline constexpr std::size_t kMaxNumberText = 13;
std::size_t formatNumber(float value, char* out);

// The same text without the blank of the sign position of a number that is
// not negative (a field of the results stream), into a buffer of at least
// kMaxNumberText bytes; returns its length.
std::size_t formatNumberTrimmed(float value, char* out);

// Whole numbers below 10^7, nearly all this program shows: the text into a
// buffer of at least 8 bytes and its length; 0 for any other number.
std::size_t wholeNumberText(float value, char* out);

}  // namespace legwise

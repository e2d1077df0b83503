// Texts of one to three bytes, nearly every answer typed to this program:
// their first, middle and last byte cover every byte (overlapping where
// the text is shorter), so a copy of all of them needs no loop and no
// call: a loop over such a text ends on a length that changes from one
// answer to the next.
#pragma once

#include <cstddef>
#include <string_view>

namespace legwise {

inline bool isShortText(std::size_t size) {
  return size >= 1 && size <= 3;
}

// The short text's bytes to `out`: all three read before any is written,
// so that a caller's own reads of them (a test of the first and the last)
// are the copy's too.
inline void copyShortText(char* out, std::string_view text) {
  const std::size_t n = text.size();
  const char first = text[0];
  const char middle = text[n / 2];
  const char last = text[n - 1];
  out[0] = first;
  out[n / 2] = middle;
  out[n - 1] = last;
}

}  // namespace legwise

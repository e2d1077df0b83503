// Texts of one to three bytes, nearly every answer typed to this program:
// their first, middle and last byte cover every byte (overlapping where
// the text is shorter), so a copy or a test of all of them needs no loop
// and no call. A loop over such a text ends on a length that changes from
// one answer to the next, a branch the processor cannot foresee.
#pragma once

#include <cstddef>
#include <string_view>

#include "legwise/screen/always_inline.hpp"

namespace legwise {

LEGWISE_ALWAYS_INLINE inline bool isShortText(std::size_t size) {
  return size - 1 < 3;  // 1, 2 or 3, in one comparison
}

// The short text's bytes to `out`: all three read before any is written,
// so that a caller's own reads of them (a test of the first and the last)
// are the copy's too.
LEGWISE_ALWAYS_INLINE inline void copyShortText(char* out, std::string_view text) {
  const std::size_t n = text.size();
  const char first = text[0];
  const char middle = text[n / 2];
  const char last = text[n - 1];
  out[0] = first;
  out[n / 2] = middle;
  out[n - 1] = last;
}

// Whether any byte of the short text passes the test: the three tests
// are made whatever each gives, with no branch between them.
template <typename Test>
LEGWISE_ALWAYS_INLINE inline bool anyInShortText(std::string_view text, Test test) {
  const std::size_t n = text.size();
  return (static_cast<int>(test(text[0])) | static_cast<int>(test(text[n / 2])) |
          static_cast<int>(test(text[n - 1]))) != 0;
}

}  // namespace legwise

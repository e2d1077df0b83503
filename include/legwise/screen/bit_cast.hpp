// bitCast: std::bit_cast by the compiler's builtin, which GCC and clang both
// have, for the standard libraries (the WebAssembly build's among them) that
// do not offer std::bit_cast yet.
#pragma once

namespace legwise {

template <class To, class From>
constexpr To bitCast(const From& from) {
  static_assert(sizeof(To) == sizeof(From), "bitCast keeps the size");
  return __builtin_bit_cast(To, from);
}

}  // namespace legwise

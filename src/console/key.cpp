// Characters as keys: Unicode in, code page 437 out.
#include "legwise/console/key.hpp"

#include "legwise/screen/cp437.hpp"

namespace legwise {

Key characterKey(char32_t c) {
  const int code = unicodeToCp437(c);
  if (code < 0) return Key{KeyKind::Unmapped, 0};
  return Key::character(static_cast<std::uint8_t>(code));
}

}  // namespace legwise

// Keys from a file. Lines may end in CR, LF or CRLF; each ends one line.
#include "legwise/terminal.hpp"

namespace legwise {

Key FileKeyDecoder::decode(std::uint8_t byte) {
  const bool afterCr = afterCr_;
  afterCr_ = byte == '\r';
  if (byte == '\r') return Key{KeyKind::Enter, 0};
  if (byte == '\n') return afterCr ? Key{} : Key{KeyKind::Enter, 0};
  if (byte == 8 || byte == 127) return Key{KeyKind::Backspace, 0};
  if (byte >= 32) return Key::character(byte);
  return Key{};
}

}  // namespace legwise

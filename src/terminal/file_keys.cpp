// Keys from a file. Lines may end in CR, LF or CRLF; each ends one line.
#include "legwise/terminal/key_decoder.hpp"

namespace legwise {

Key FileKeyDecoder::decode(std::uint8_t byte) {
  const bool afterCr = afterCr_;
  afterCr_ = byte == '\r';
  if (byte == '\r') return Key{KeyKind::Enter, 0};
  if (byte == '\n') return afterCr ? Key{} : Key{KeyKind::Enter, 0};
  if (byte == 8 || byte == 127) return Key{KeyKind::Backspace, 0};
  if (byte == 27) return Key{KeyKind::Esc, 0};
  if (plain(byte)) return Key::character(byte);
  return Key{};
}

std::vector<Key> fileKeys(std::string_view bytes) {
  FileKeyDecoder decoder;
  std::vector<Key> keys;
  for (char c : bytes) {
    const Key k = decoder.decode(static_cast<std::uint8_t>(c));
    if (k.kind != KeyKind::Ignored) keys.push_back(k);
  }
  return keys;
}

}  // namespace legwise

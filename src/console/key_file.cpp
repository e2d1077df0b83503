// Keys from a file. Lines may end in CR, LF or CRLF; each ends one line.
#include "legwise/console/key_file.hpp"

#include <algorithm>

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

Key KeyFile::next(const Screen& frame) {
  for (;;) {
    while (position_ < size_) {
      const Key k = decoder_.decode(static_cast<std::uint8_t>(buffer_[position_++]));
      if (k.kind != KeyKind::Ignored) return k;
    }
    if (ended_) return Key{KeyKind::EndOfInput, 0};
    const BlockRead read = source_.readBlock(buffer_.get(), kBlock, frame);
    if (read.outcome == BlockRead::Outcome::Break) return Key{KeyKind::Break, 0};
    size_ = read.outcome == BlockRead::Outcome::Bytes ? std::min(read.count, kBlock) : 0;
    buffer_[size_] = kBlockEnd;
    position_ = 0;
    ended_ = read.outcome == BlockRead::Outcome::Ended;
  }
}

std::size_t KeyFile::plainEnd(std::size_t most) const {
  const std::size_t last = std::min(size_, position_ + most);
  std::size_t end = position_;
  while (end < last && FileKeyDecoder::plain(static_cast<std::uint8_t>(buffer_[end]))) ++end;
  return end;
}

void KeyFile::takeTyped(std::size_t count) {
  if (count == 0) return;
  position_ += count;
  decoder_.tookPlain();
}

// A line whose Enter is in the buffer too. Its bytes are decoded as next()
// would decode them: the byte after its characters must be Enter, and a
// byte that is no key before them (the line feed of a CR LF) is passed over.
// The block ends in a byte that is no plain key and no Enter, so the
// characters are found with no bound but that one, and only a line that
// is not taken asks whether the block ended.
std::string_view KeyFile::typedLine(std::size_t most) {
  for (;;) {
    const char* const start = buffer_.get() + position_;
    const char* end = start;
    while (FileKeyDecoder::plain(static_cast<std::uint8_t>(*end))) ++end;
    const auto length = static_cast<std::size_t>(end - start);
    if (length > most) [[unlikely]]
      return {};
    FileKeyDecoder decoder = decoder_;
    if (length > 0) decoder.tookPlain();
    const KeyKind kind = decoder.decode(static_cast<std::uint8_t>(*end)).kind;
    if (kind == KeyKind::Enter) [[likely]] {
      decoder_ = decoder;
      position_ += length + 1;
      return {start, length};
    }
    if (kind != KeyKind::Ignored || length > 0 || position_ == size_) return {};
    decoder_ = decoder;  // taken at once, as next() would take it
    ++position_;
  }
}

}  // namespace legwise

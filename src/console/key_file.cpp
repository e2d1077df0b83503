// Keys from a file. Lines may end in CR, LF or CRLF; each ends one line.
// Only the first block is looked at for a byte order mark.
#include "legwise/console/key_file.hpp"

#include <algorithm>

#include "legwise/console/console.hpp"

namespace legwise {

std::vector<Key> fileKeys(std::string_view bytes) {
  FileKeyDecoder decoder;
  std::vector<Key> keys;
  for (char c : bytes) {
    const Key k = decoder.decode(static_cast<std::uint8_t>(c));
    if (k.kind != KeyKind::Ignored) keys.push_back(k);
  }
  return keys;
}

KeysStart keysStart(std::string_view first, bool ended) {
  constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
  if (first.size() >= 2 && first[0] == '\xFF' && first[1] == '\xFE') return KeysStart::Utf16Le;
  if (first.size() >= 2 && first[0] == '\xFE' && first[1] == '\xFF') return KeysStart::Utf16Be;
  if (first.substr(0, kUtf8Mark.size()) == kUtf8Mark) return KeysStart::Utf8Mark;
  const bool mayBegin = kUtf8Mark.substr(0, first.size()) == first ||
                        (first.size() == 1 && (first[0] == '\xFF' || first[0] == '\xFE'));
  return mayBegin && !ended ? KeysStart::Undecided : KeysStart::Bytes;
}

void refuseEncoding(KeysStart start) {
  throw ProgramExit{
      1, false,
      start == KeysStart::Utf16Le
          ? "the keys are UTF-16LE text, which is not read: give them as ASCII or UTF-8"
          : "the keys are UTF-16BE text, which is not read: give them as ASCII or UTF-8"};
}

Key KeyFile::next(const Screen& frame) {
  for (;;) {
    while (position_ < size_) {
      const Key k = decoder_.decode(static_cast<std::uint8_t>(buffer_[position_++]));
      if (k.kind != KeyKind::Ignored) return k;
    }
    if (ended_) return Key{KeyKind::EndOfInput, 0};
    if (!started_) {
      if (!takeStart(frame)) return Key{KeyKind::Break, 0};
      continue;
    }
    const BlockRead read = source_.readBlock(buffer_.get(), kBlock, frame);
    if (read.outcome == BlockRead::Outcome::Break) return Key{KeyKind::Break, 0};
    size_ = read.outcome == BlockRead::Outcome::Bytes ? std::min(read.count, kBlock) : 0;
    buffer_[size_] = kBlockEnd;
    position_ = 0;
    ended_ = read.outcome == BlockRead::Outcome::Ended;
  }
}

// A pipe may hand over the mark's bytes in more than one read: they are
// gathered at the buffer's start until the start is told.
bool KeyFile::takeStart(const Screen& frame) {
  KeysStart start = KeysStart::Undecided;
  while (start == KeysStart::Undecided) {
    const BlockRead read = source_.readBlock(buffer_.get() + size_, kBlock - size_, frame);
    if (read.outcome == BlockRead::Outcome::Break) return false;
    if (read.outcome == BlockRead::Outcome::Bytes) size_ += std::min(read.count, kBlock - size_);
    ended_ = read.outcome == BlockRead::Outcome::Ended;
    start = keysStart(std::string_view(buffer_.get(), size_), ended_);
  }
  started_ = true;
  buffer_[size_] = kBlockEnd;
  if (start == KeysStart::Utf16Le || start == KeysStart::Utf16Be) refuseEncoding(start);
  position_ = start == KeysStart::Utf8Mark ? kUtf8MarkLength : 0;
  return true;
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

// Anything but characters and their Enter: a line longer than `most`, a
// line whose Enter is not in the block, or a byte that is no key before
// the line (the line feed of a CR LF), which is passed over as next()
// would pass it over, and only a line that is not taken asks whether the
// block ended.
std::string_view KeyFile::otherLine(std::size_t most) {
  for (;;) {
    const char* const start = buffer_.get() + position_;
    const char* end = start;
    while (FileKeyDecoder::plain(static_cast<std::uint8_t>(*end))) ++end;
    const auto length = static_cast<std::size_t>(end - start);
    if (length > most) return {};
    FileKeyDecoder decoder = decoder_;
    if (length > 0) decoder.tookPlain();
    const KeyKind kind = decoder.decode(static_cast<std::uint8_t>(*end)).kind;
    if (kind == KeyKind::Enter) {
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

// Keys from a file. Lines may end in CR, LF or CRLF; each ends one line.
// Only the first block is looked at for a byte order mark.
#include "legwise/console/key_file.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "legwise/console/console.hpp"
#include "legwise/screen/cp437.hpp"

namespace legwise {

namespace {
// Whether a byte is a key other than Enter: a line's content.
bool lineKey(std::uint8_t byte) {
  return FileKeyDecoder::plain(byte) || byte == 8 || byte == 127 || byte == 27;
}
}  // namespace

std::vector<Key> fileKeys(std::string_view bytes) {
  FileKeyDecoder decoder;
  std::vector<Key> keys;
  bool open = false;
  for (char c : bytes) {
    const Key k = decoder.decode(static_cast<std::uint8_t>(c));
    if (k.kind == KeyKind::Ignored) continue;
    keys.push_back(k);
    open = k.kind != KeyKind::Enter;
  }
  if (open) keys.push_back(Key{KeyKind::Enter, 0});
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

char* Utf16ToUtf8::rawSpace() {
  if (start_ > 0) {
    std::copy(raw_.get() + start_, raw_.get() + end_, raw_.get());
    end_ -= start_;
    start_ = 0;
  }
  return raw_.get() + end_;
}

unsigned Utf16ToUtf8::unitAt(std::size_t at) const {
  const auto first = static_cast<unsigned char>(raw_[at]);
  const auto second = static_cast<unsigned char>(raw_[at + 1]);
  return bigEndian_ ? (first << 8U) | second : (second << 8U) | first;
}

std::size_t Utf16ToUtf8::take(char* out, std::size_t room) {
  constexpr char32_t kReplacement = 0xFFFD;
  std::size_t n = 0;
  std::string bytes;  // one character's, at most four
  const auto put = [&](char32_t c) {
    bytes.clear();
    appendUtf8(bytes, c);
    std::copy(bytes.begin(), bytes.end(), out + n);
    n += bytes.size();
  };
  // Four bytes of room hold any character.
  while (end_ - start_ >= 2 && room - n >= 4) {
    // A lone surrogate (a low one first, or a high one with none after
    // it) is the replacement character.
    const unsigned unit = unitAt(start_);
    char32_t c = kReplacement;
    std::size_t used = 2;
    if (unit < 0xD800 || unit > 0xDFFF) {
      c = unit;
    } else if (unit < 0xDC00 && end_ - start_ < 4) {
      if (!ended_) break;  // its low surrogate may come with the next read
    } else if (unit < 0xDC00) {
      const unsigned low = unitAt(start_ + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        c = 0x10000 + ((unit - 0xD800) << 10U) + (low - 0xDC00);
        used = 4;
      }
    }
    put(c);
    start_ += used;
  }
  if (ended_ && end_ - start_ == 1 && room - n >= 4) {
    put(kReplacement);
    start_ = end_;
  }
  return n;
}

Key KeyFile::next(const Screen& frame) {
  for (;;) {
    while (position_ < size_) {
      const Key k = decoder_.decode(static_cast<std::uint8_t>(buffer_[position_++]));
      if (k.kind != KeyKind::Ignored) return k;
    }
    if (!scanned_) noteOpenLine();
    if (ended_) {
      // The last line has no line end: it ends here, once.
      if (std::exchange(lineOpen_, false)) return Key{KeyKind::Enter, 0};
      return Key{KeyKind::EndOfInput, 0};
    }
    if (!started_) {
      if (!takeStart(frame)) return Key{KeyKind::Break, 0};
      continue;
    }
    const BlockRead read = readBlock(frame);
    if (read.outcome == BlockRead::Outcome::Break) return Key{KeyKind::Break, 0};
    size_ = read.outcome == BlockRead::Outcome::Bytes ? std::min(read.count, kBlock) : 0;
    buffer_[size_] = kBlockEnd;
    position_ = 0;
    keysBegin_ = 0;
    scanned_ = false;
    ended_ = read.outcome == BlockRead::Outcome::Ended;
  }
}

BlockRead KeyFile::readBlock(const Screen& frame) {
  if (utf16_) return readUtf16(frame);
  const BlockRead read = source_.readBlock(buffer_.get(), kBlock, frame);
  if (read.outcome == BlockRead::Outcome::Failed) {
    throw ProgramExit{1, false, nullptr, static_cast<int>(read.count)};
  }
  return read;
}

// The decoder's bytes, and raw bytes read for it only where it has none.
BlockRead KeyFile::readUtf16(const Screen& frame) {
  for (;;) {
    const std::size_t n = utf16_->take(buffer_.get(), kBlock);
    if (n > 0) return {BlockRead::Outcome::Bytes, n};
    if (utf16_->ended()) return {BlockRead::Outcome::Ended, 0};
    char* const space = utf16_->rawSpace();
    const BlockRead raw = source_.readBlock(space, utf16_->rawRoom(), frame);
    if (raw.outcome == BlockRead::Outcome::Failed) {
      throw ProgramExit{1, false, nullptr, static_cast<int>(raw.count)};
    }
    if (raw.outcome == BlockRead::Outcome::Break) return raw;
    if (raw.outcome == BlockRead::Outcome::Ended) {
      utf16_->end();
      continue;
    }
    if (raw.count == 0) return {};  // woken for nothing
    utf16_->gave(std::min(raw.count, utf16_->rawRoom()));
  }
}

void KeyFile::noteOpenLine() {
  scanned_ = true;
  bool keys = false;
  std::size_t at = size_;
  while (at > keysBegin_ && buffer_[at - 1] != '\r' && buffer_[at - 1] != '\n') {
    keys = keys || lineKey(static_cast<std::uint8_t>(buffer_[at - 1]));
    --at;
  }
  lineOpen_ = at > keysBegin_ ? keys : lineOpen_ || keys;
}

// A pipe may hand over the mark's bytes in more than one read: they are
// gathered at the buffer's start until the start is told.
bool KeyFile::takeStart(const Screen& frame) {
  KeysStart start = KeysStart::Undecided;
  while (start == KeysStart::Undecided) {
    const BlockRead read = source_.readBlock(buffer_.get() + size_, kBlock - size_, frame);
    if (read.outcome == BlockRead::Outcome::Break) return false;
    if (read.outcome == BlockRead::Outcome::Failed) {
      throw ProgramExit{1, false, nullptr, static_cast<int>(read.count)};
    }
    if (read.outcome == BlockRead::Outcome::Bytes) size_ += std::min(read.count, kBlock - size_);
    ended_ = read.outcome == BlockRead::Outcome::Ended;
    start = keysStart(std::string_view(buffer_.get(), size_), ended_);
  }
  started_ = true;
  scanned_ = false;
  if (start == KeysStart::Utf16Le || start == KeysStart::Utf16Be) {
    // The bytes after the mark go to the decoder, and its UTF-8 stands in
    // the buffer in their place.
    utf16_ = std::make_unique<Utf16ToUtf8>(start == KeysStart::Utf16Be);
    const std::size_t raw = size_ - kUtf16MarkLength;
    std::copy(buffer_.get() + kUtf16MarkLength, buffer_.get() + size_, utf16_->rawSpace());
    utf16_->gave(raw);
    if (ended_) utf16_->end();
    ended_ = false;
    size_ = 0;
    position_ = 0;
    keysBegin_ = 0;
    buffer_[0] = kBlockEnd;
    return true;
  }
  buffer_[size_] = kBlockEnd;
  position_ = start == KeysStart::Utf8Mark ? kUtf8MarkLength : 0;
  keysBegin_ = position_;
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

// The key decoders: bytes from a terminal or from a file in, keys out.
// Pure: no I/O and no clock; the caller says when the Esc timeout passed.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "legwise/console/host.hpp"

namespace legwise {

// Keys from a terminal: CSI and SS3 sequences in their common forms, split
// reads, UTF-8 to code page 437, bracketed paste.
class KeyDecoder {
 public:
  static constexpr int kEscTimeoutMs = 50;
  explicit KeyDecoder(bool utf8 = true) : utf8_(utf8) {}
  void feed(std::string_view bytes);
  // Called when kEscTimeoutMs passed with no byte and partial() holds: a lone
  // Esc becomes the Esc key.
  void timeout();
  bool partial() const { return !buffer_.empty(); }
  bool hasKey() const { return !keys_.empty(); }
  Key take();
  void clear();

 private:
  void decode(bool flush);
  std::size_t decodeEscape(std::size_t i, bool flush);
  std::size_t decodeUtf8(std::size_t i, bool flush);
  void push(Key k);
  void enter();

  bool utf8_;
  bool paste_ = false;
  bool afterCr_ = false;
  std::string buffer_;
  std::deque<Key> keys_;
};

// Keys from a file, byte by byte: 32 to 255 are characters; CR, LF and CRLF
// each end a line; 8 and 127 are Backspace; other control bytes are ignored.
class FileKeyDecoder {
 public:
  // The key for one byte, or Ignored.
  Key decode(std::uint8_t byte);
  // Whether the byte is a character key, which decode would hand back as it is.
  static bool plain(std::uint8_t byte) { return byte >= 32 && byte != 127; }
  // Plain bytes were taken without decode: a line feed after them is a line's end.
  void tookPlain() { afterCr_ = false; }

 private:
  bool afterCr_ = false;
};

// The keys of a whole file's bytes, the ignored bytes left out.
std::vector<Key> fileKeys(std::string_view bytes);

}  // namespace legwise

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

// The key for a character typed as Unicode: its code page 437 character, or
// Unmapped (the bell) where the code page has none.
Key characterKey(char32_t c);

// The terminal's own signal characters (termios VINTR, VQUIT, VSUSP), read
// as keys at their place in the stream: the line discipline's signals would
// overtake the keys typed before them. 0: none.
struct SignalChars {
  std::uint8_t interrupt = 3;  // Ctrl+C: Break; byte 3 is Break whatever this is
  std::uint8_t quit = 0;       // Quit
  std::uint8_t suspend = 0;    // Suspend
};

// Keys from a terminal: CSI and SS3 sequences in their common forms, split
// reads, UTF-8 to code page 437, bracketed paste. A sequence longer than any
// real key (kMaxSequence) is dropped as it comes, so an endless one costs
// linear time and constant memory.
class KeyDecoder {
 public:
  static constexpr int kEscTimeoutMs = 50;
  static constexpr std::size_t kMaxSequence = 32;
  explicit KeyDecoder(bool utf8 = true, SignalChars signalChars = {})
      : utf8_(utf8), signals_(signalChars) {}
  void feed(std::string_view bytes);
  // Called when kEscTimeoutMs passed with no byte and partial() holds: a lone
  // Esc becomes the Esc key.
  void timeout();
  bool partial() const { return !buffer_.empty(); }
  // Bytes held for a sequence not yet complete: at most kMaxSequence.
  std::size_t pending() const { return buffer_.size(); }
  bool hasKey() const { return !keys_.empty(); }
  Key take();
  void clear();

 private:
  void decode(bool flush);
  std::size_t decodeEscape(std::size_t i, bool flush);
  std::size_t decodeUtf8(std::size_t i, bool flush);
  std::size_t dropLong(std::size_t read);
  void push(Key k);
  void enter();

  bool utf8_;
  SignalChars signals_;
  bool paste_ = false;
  bool afterCr_ = false;
  bool skipping_ = false;  // inside an over-long sequence, up to its final byte
  std::string buffer_;
  std::deque<Key> keys_;
};

// Keys from a file, byte by byte: 32 to 255 are characters; CR, LF and CRLF
// each end a line; 8 and 127 are Backspace; 27 is the Esc key (no sequence
// is decoded: nothing in a file moves the cursor); other control bytes are
// ignored.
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

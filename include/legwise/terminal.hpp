// The terminal side of the console, as pure pieces: what the terminal can
// do, the renderer (what the terminal shows, the next frame -> bytes) and the
// key decoders (bytes and elapsed time -> keys). The unit that owns the file
// descriptors and signals is in tty.hpp.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "legwise/keys.hpp"
#include "legwise/screen.hpp"

namespace legwise {

struct TermCaps {
  int colours = 16;           // 16, 8 (bold for the bright half) or 0 (no colour)
  bool utf8 = true;           // glyphs as UTF-8, else ASCII stand-ins
  bool linuxConsole = false;  // cursor shape by ESC [ ? n c instead of DECSCUSR
  std::string cursorShapeReset = "\x1b[0 q";
};

// From TERM's terminfo entry (xterm's ways where it is unknown), NO_COLOR and
// the locale.
TermCaps detectCaps(const char* term, bool noColor, bool utf8Locale);

// What the terminal shows, as far as the renderer knows it.
struct TermView {
  bool known = false;  // false: nothing known, the next frame redraws all
  Screen screen;
  // The pen and the cursor as the terminal has them.
  std::uint8_t fg = 7, bg = 0;
  bool blink = false;
  bool penKnown = false;
  int row = 0, column = 0;  // 0: unknown
  bool cursorVisible = true;
  bool shapeKnown = false;
  CursorShape shape = CursorShape::Underline;
};

// Bytes that turn `view` into `next`: only the changed cells, the cursor
// last. Updates `view`. Autowrap is off while drawing, so column 80 and row 25
// never scroll the terminal.
std::string render(TermView& view, const Screen& next, const TermCaps& caps);

// Bytes that set the terminal up for drawing, and that give it back.
std::string enterSequence();
std::string leaveSequence(const TermCaps& caps, int terminalRows);

// A notice shown in place of the screen while the terminal is too small.
std::string smallTerminalNotice(int columns, int rows);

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

// What the terminal can do, as terminfo, NO_COLOR and the locale tell it.
#pragma once

#include <string>

namespace legwise {

struct TermCaps {
  int colours = 16;           // 16, 8 (bold for the bright half) or 0 (no colour)
  bool utf8 = true;           // glyphs as UTF-8, else ASCII stand-ins
  bool linuxConsole = false;  // cursor shape by ESC [ ? n c instead of DECSCUSR
  bool bce = false;           // erasing fills in the current background (terminfo bce)
  std::string cursorShapeReset = "\x1b[0 q";  // the terminal's configured shape
};

// From TERM's terminfo entry (xterm's ways where it is unknown), NO_COLOR and
// the locale.
TermCaps detectCaps(const char* term, bool noColor, bool utf8Locale);

}  // namespace legwise

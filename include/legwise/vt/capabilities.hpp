// What the terminal can do, as a value: the host finds it out (terminfo,
// NO_COLOR, the locale) and the renderer is told.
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

}  // namespace legwise

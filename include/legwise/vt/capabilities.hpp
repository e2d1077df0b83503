// What the terminal can do, as a value: the host finds it out (terminfo,
// NO_COLOR, the locale) and the renderer is told.
#pragma once

#include <string>

#include "legwise/screen/cp437.hpp"

namespace legwise {

struct TermCaps {
  int colours = 16;                 // 16, 8 (bold for the bright half) or 0 (no colour)
  Charset charset = Charset::Utf8;  // how glyphs are encoded
  bool linuxConsole = false;        // cursor shape by ESC [ ? n c instead of DECSCUSR
  bool bce = false;                 // erasing fills in the current background (terminfo bce)
  bool columnAddress = true;        // CHA, ESC [ n G (terminfo hpa)
  bool rowAddress = true;           // VPA, ESC [ n d (terminfo vpa)
  bool repeat = false;              // REP, ESC [ n b after a character (terminfo rep)
  bool upByIndex = false;           // a row up is ESC M (terminfo cuu1 is reverse index)
  bool wrapsLate = false;  // autowrap waits at the last column for the next character (am, xenl)
  std::string cursorShapeReset = "\x1b[0 q";  // the terminal's configured shape
};

}  // namespace legwise

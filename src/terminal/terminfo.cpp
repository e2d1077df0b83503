// What the terminal says of itself through terminfo. Where TERM has no entry
// the xterm ways are taken, which nearly every terminal emulator follows.
// The cursor is given back with DECSCUSR 0, the shape the user configured,
// not with terminfo's Se, which names one fixed shape (xterm's: a steady
// block); the Linux console keeps its own form.
#include "legwise/terminal/terminfo.hpp"

#include <cstring>

// Last: terminfo's header defines macros named after every capability.
#include <curses.h>
#include <term.h>

namespace legwise {

TermCaps detectCaps(const char* term, bool noColor, Charset charset) {
  TermCaps caps;
  caps.charset = charset;
  const bool linuxConsole = term != nullptr && std::strcmp(term, "linux") == 0;
  int err = 0;
  if (term != nullptr && *term != '\0' && setupterm(term, 1, &err) == OK) {
    const int colours = tigetnum(const_cast<char*>("colors"));
    caps.colours = colours >= 16 ? 16 : colours >= 8 ? 8 : 0;
    caps.bce = tigetflag(const_cast<char*>("bce")) > 0;
    del_curterm(cur_term);
  }
  if (linuxConsole) {
    caps.linuxConsole = true;
    caps.cursorShapeReset = "\x1b[?0c";
  }
  if (noColor) caps.colours = 0;
  return caps;
}

}  // namespace legwise

// What the terminal drawn on can do, as TERM's terminfo entry, NO_COLOR and
// the locale tell it: the capabilities the renderer is given.
#pragma once

#include "legwise/vt/capabilities.hpp"

namespace legwise {

// From TERM's terminfo entry (xterm's ways where it is unknown), NO_COLOR and
// the locale.
TermCaps detectCaps(const char* term, bool noColor, Charset charset);

}  // namespace legwise

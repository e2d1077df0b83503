// What the terminal drawn on can do, as TERM's terminfo entry, NO_COLOR and
// the locale tell it: the capabilities the renderer is given. A compiled
// entry is read as ncurses reads it, and taken only where ncurses would
// take it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "legwise/vt/capabilities.hpp"

namespace legwise {

// What the program takes from one compiled terminfo entry.
struct TerminfoEntry {
  bool bce = false;        // back_color_erase
  int colors = -1;         // max_colors as written; negative where absent or cancelled
  bool hpa = false;        // column_address is there
  bool vpa = false;        // row_address is there
  bool rep = false;        // repeat_char is there
  bool upByIndex = false;  // cursor_up is ESC M
  bool wrapsLate = false;  // auto_right_margin and eat_newline_glitch
};

// The entry in a compiled file's bytes; none where ncurses' reader refuses
// them.
std::optional<TerminfoEntry> parseTerminfo(const unsigned char* bytes, std::size_t size);
// The entry in one file; none where it is no regular file or is refused.
std::optional<TerminfoEntry> readTerminfoFile(const std::string& path);

// From TERM's terminfo entry (xterm's ways where it is unknown), NO_COLOR and
// the locale.
TermCaps detectCaps(const char* term, bool noColor, Charset charset);

}  // namespace legwise

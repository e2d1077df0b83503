// The renderer: what the terminal shows and the next frame in, the bytes
// that turn one into the other out. Pure: no I/O; the unit that owns the
// descriptors writes the bytes (tty.hpp).
#pragma once

#include <cstdint>
#include <string>

#include "legwise/screen/screen.hpp"
#include "legwise/terminal/capabilities.hpp"

namespace legwise {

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

}  // namespace legwise

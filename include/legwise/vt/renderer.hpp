// The renderer: what the terminal shows and the next frame in, the bytes
// that turn one into the other out. Pure: no I/O; the host that owns the
// terminal writes the bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "legwise/screen/screen.hpp"
#include "legwise/vt/capabilities.hpp"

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
  // The terminal's size, where known: a screen of exactly 80x25 may be
  // erased whole; a larger one only in the form's own cells.
  int termRows = 0, termColumns = 0;
};

// Bytes that turn `view` into `next`: only the changed cells, the cursor
// last, each stretch reached by the cheapest move and, where the terminal
// erases in the current background (bce), blank stretches erased rather
// than written. Updates `view`. Autowrap is off while drawing, so column 80
// and row 25 never scroll the terminal.
std::string render(TermView& view, const Screen& next, const TermCaps& caps);

// The cheapest bytes that take the cursor from where the view has it to
// (row, column), among the moves the terminal has.
std::string cheapestMove(const TermView& view, int row, int column, const TermCaps& caps);

// Bytes that set the terminal up for drawing, and that give it back.
std::string enterSequence();
std::string leaveSequence(const TermCaps& caps, int terminalRows);

// The bytes that show a notice of three lines in place of the screen on a
// terminal of that size (the too-small notice).
std::string noticeSequence(const std::array<std::string, 3>& lines, int columns, int rows);

}  // namespace legwise

// The renderer: compares what the terminal shows with the next frame and
// sends only the cells that changed, in the fewest bytes it finds cheaply.
// PC colours map to ANSI by swapping bits 0 and 2 (PC blue 1 is ANSI 4); the
// bright half is the 90s where the terminal has 16 colours, bold where it has
// 8. Autowrap stays off while drawing, so no cell ever scrolls the terminal.
#include "legwise/terminal/renderer.hpp"

#include <string>

#include "legwise/screen/cp437.hpp"

namespace legwise {

namespace {

int ansi(int pc) {
  return ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2);
}

void appendNumber(std::string& out, int n) {
  out += std::to_string(n);
}

void moveTo(std::string& out, TermView& v, int row, int column) {
  if (v.row == row && v.column == column) return;
  if (v.row == row && v.column > 0 && column > v.column) {
    const int gap = column - v.column;
    out += "\x1b[";
    if (gap > 1) appendNumber(out, gap);
    out += 'C';
  } else if (row == 1 && column == 1) {
    out += "\x1b[H";
  } else {
    out += "\x1b[";
    appendNumber(out, row);
    if (column != 1) {
      out += ';';
      appendNumber(out, column);
    }
    out += 'H';
  }
  v.row = row;
  v.column = column;
}

void setPen(std::string& out, TermView& v, const Cell& c, const TermCaps& caps) {
  if (caps.colours == 0) return;
  if (v.penKnown && v.fg == c.fg && v.bg == c.bg && v.blink == c.blink) return;
  std::string params;
  auto add = [&params](int n) {
    if (!params.empty()) params += ';';
    params += std::to_string(n);
  };
  const bool all = !v.penKnown;
  if (all) add(0);
  const bool bright = c.fg >= 8;
  if (caps.colours >= 16) {
    if (all || c.fg != v.fg) add(bright ? 90 + ansi(c.fg & 7) : 30 + ansi(c.fg));
  } else {
    const bool wasBright = v.fg >= 8;
    if (!all && bright != wasBright) add(bright ? 1 : 22);
    if (all && bright) add(1);
    if (all || (c.fg & 7) != (v.fg & 7)) add(30 + ansi(c.fg & 7));
  }
  if (all || c.bg != v.bg) add(40 + ansi(c.bg));
  if (c.blink != v.blink || (all && c.blink)) add(c.blink ? 5 : 25);
  out += "\x1b[";
  out += params;
  out += 'm';
  v.fg = c.fg;
  v.bg = c.bg;
  v.blink = c.blink;
  v.penKnown = true;
}

void putCell(std::string& out, TermView& v, int row, int column, const Cell& c,
             const TermCaps& caps) {
  moveTo(out, v, row, column);
  setPen(out, v, c, caps);
  appendGlyph(out, c.ch, caps.utf8);
  v.screen.setCell(row, column, c);
  // With autowrap off the cursor stays in column 80; call it unknown there.
  v.column = column < kColumns ? column + 1 : 0;
  if (v.column == 0) v.row = 0;
}

bool samePen(const TermView& v, const Cell& c, const TermCaps& caps) {
  return caps.colours == 0 || (v.penKnown && v.fg == c.fg && v.bg == c.bg && v.blink == c.blink);
}

void appendShape(std::string& out, CursorShape shape, const TermCaps& caps) {
  if (caps.linuxConsole) {
    out += shape == CursorShape::Block ? "\x1b[?4c" : "\x1b[?2c";
  } else {
    out += shape == CursorShape::Block ? "\x1b[2 q" : "\x1b[4 q";
  }
}

}  // namespace

std::string render(TermView& view, const Screen& next, const TermCaps& caps) {
  std::string out;
  if (!view.known) {
    out += "\x1b[?25l\x1b[?7l\x1b[0m\x1b[H\x1b[2J";
    view.cursorVisible = false;
    view.penKnown = false;
    view.row = 1;
    view.column = 1;
    for (int r = 1; r <= kRows; ++r) {
      for (int c = 1; c <= kColumns; ++c) putCell(out, view, r, c, next.at(r, c), caps);
    }
    view.known = true;
  } else {
    for (int r = 1; r <= kRows; ++r) {
      if (view.screen.row(r) == next.row(r)) continue;
      for (int c = 1; c <= kColumns; ++c) {
        const Cell& cell = next.at(r, c);
        if (view.screen.at(r, c) == cell) continue;
        // A short run of unchanged cells in the same pen is cheaper rewritten
        // than skipped over with a cursor move.
        if (view.row == r && view.column > 0 && view.column < c && c - view.column <= 3) {
          bool cheap = true;
          for (int k = view.column; k < c && cheap; ++k) {
            const Cell& skipped = view.screen.at(r, k);
            cheap = samePen(view, skipped, caps) && skipped.ch >= 32 && skipped.ch < 127;
          }
          if (cheap) {
            for (int k = view.column; k < c; ++k)
              putCell(out, view, r, k, view.screen.at(r, k), caps);
          }
        }
        putCell(out, view, r, c, cell, caps);
      }
    }
  }

  if (next.cursorVisible()) {
    const int column = next.cursorColumn() > kColumns ? kColumns : next.cursorColumn();
    moveTo(out, view, next.cursorRow(), column);
    if (!view.shapeKnown || view.shape != next.cursorShape()) {
      appendShape(out, next.cursorShape(), caps);
      view.shape = next.cursorShape();
      view.shapeKnown = true;
    }
    if (!view.cursorVisible) out += "\x1b[?25h";
    view.cursorVisible = true;
  } else if (view.cursorVisible) {
    out += "\x1b[?25l";
    view.cursorVisible = false;
  }
  view.screen.moveCursor(next.cursorRow(), next.cursorColumn());
  view.screen.setCursorVisible(next.cursorVisible());
  view.screen.setCursorShape(next.cursorShape());
  return out;
}

std::string enterSequence() {
  return "\x1b[?7l\x1b[?2004h";
}

std::string leaveSequence(const TermCaps& caps, int terminalRows) {
  std::string out = "\x1b[0m";
  out += caps.cursorShapeReset;
  out += "\x1b[?2004l\x1b[?7h\x1b[?25h";
  // Below the last screen, which stays readable. Row 25 never holds text,
  // only the blue of the cleared screen: on a 25-row terminal the shell
  // takes that row, erased first in the terminal's own colours.
  out += "\x1b[";
  appendNumber(out, terminalRows > kRows ? kRows + 1 : kRows);
  out += "H";
  if (terminalRows <= kRows) out += "\x1b[2K";
  return out;
}

std::string smallTerminalNotice(int columns, int rows) {
  const std::string lines[] = {
      "LegWise 2 needs a terminal of at least 80x25;",
      "this one is " + std::to_string(columns) + "x" + std::to_string(rows) + ".",
      "Please make it larger."};
  std::string out = "\x1b[?25l\x1b[0m\x1b[H\x1b[2J";
  // Cut at the terminal's width, since autowrap is off.
  const std::size_t width = columns > 0 ? static_cast<std::size_t>(columns) : kColumns;
  for (int row = 1; row <= 3 && row <= rows; ++row) {
    out += "\x1b[" + std::to_string(row) + "H";
    out += lines[row - 1].substr(0, width);
  }
  return out;
}

}  // namespace legwise

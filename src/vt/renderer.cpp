// The renderer: compares what the terminal shows with the next frame and
// sends only the cells that changed, in the fewest bytes it finds cheaply.
// PC colours map to ANSI by swapping bits 0 and 2 (PC blue 1 is ANSI 4); the
// bright half is the 90s where the terminal has 16 colours, bold where it has
// 8. Autowrap stays off while drawing, so no cell ever scrolls the terminal.
#include "legwise/vt/renderer.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "legwise/screen/cp437.hpp"
#include "moves.hpp"

namespace legwise {

namespace {

int ansi(int pc) {
  return ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2);
}

}  // namespace

namespace {

void moveTo(std::string& out, TermView& v, int row, int column, const TermCaps& caps) {
  if (v.row == row && v.column == column) return;
  out += cheapestMove(v, row, column, caps);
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

// The cell, and `count` - 1 more of it to its right: written, or repeated
// (REP) where the terminal has that and it is shorter.
void putCells(std::string& out, TermView& v, int row, int column, const Cell& c, int count,
              const TermCaps& caps, bool autowrap = false) {
  moveTo(out, v, row, column, caps);
  setPen(out, v, c, caps);
  std::string glyph;
  appendGlyph(glyph, c.ch, caps.charset);
  out += glyph;
  // With autowrap on, a repeat stops short of the last two columns:
  // terminals differ in how one that reaches them meets the wrap (libvterm
  // wraps early), so those cells are written as they are.
  const int more = count - 1;
  const int lastRepeated = autowrap ? kColumns - 2 : kColumns;
  const int repeated = std::max(0, std::min(more, lastRepeated - column));
  if (repeated > 0 && caps.repeat &&
      countedLength(repeated) < static_cast<std::size_t>(repeated) * glyph.size()) {
    appendCounted(out, repeated, 'b');
    for (int k = repeated; k < more; ++k) out += glyph;
  } else {
    for (int k = 0; k < more; ++k) out += glyph;
  }
  for (int k = 0; k < count; ++k) v.screen.setCell(row, column + k, c);
  // Past column 80, with autowrap off: the cursor stays in the last column
  // of a terminal 80 wide, goes on to 81 on a wider one, and is not known
  // where the width is not.
  v.column = column + count;
  if (v.column > kColumns) {
    v.column = v.termColumns == kColumns ? kColumns : v.termColumns > kColumns ? kColumns + 1 : 0;
    if (v.column == 0) v.row = 0;
  }
}

void putCell(std::string& out, TermView& v, int row, int column, const Cell& c,
             const TermCaps& caps) {
  putCells(out, v, row, column, c, 1, caps);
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

namespace {

// Whether the terminal can make this cell by erasing: a blank, where erasing
// fills in the current background or where there are no colours at all.
bool erasable(const Cell& c, const TermCaps& caps) {
  return c.ch == ' ' && (caps.bce || caps.colours == 0);
}

// The cells from column `from` of the row as the blank b: the view learns
// them as the terminal now shows them.
void markErased(TermView& v, int row, int from, int to, const Cell& b) {
  for (int c = from; c <= to; ++c) v.screen.setCell(row, c, b);
}

// A frame the terminal knows nothing of: the whole screen erased in the
// form's blank where the terminal can, or every cell written where it
// cannot.
void drawWhole(std::string& out, TermView& view, const Screen& next, const TermCaps& caps) {
  // Autowrap is already off: a whole frame always follows the modes taken.
  out += "\x1b[?25l";
  view.cursorVisible = false;
  view.penKnown = false;
  view.row = 0;
  view.column = 0;
  const Cell blank = next.at(kRows, kColumns);
  if (erasable(blank, caps)) {
    // With colours the pen's first SGR resets every attribute itself.
    if (caps.colours == 0) out += "\x1b[0m";
    setPen(out, view, blank, caps);
    if (view.termRows == kRows && view.termColumns == kColumns) {
      out += "\x1b[2J";  // the cursor stays where it was, still unknown
    } else {
      // A larger terminal keeps its own colours outside the form.
      for (int r = 1; r <= kRows; ++r) {
        moveTo(out, view, r, 1, caps);
        out += "\x1b[80X";
      }
    }
    for (int r = 1; r <= kRows; ++r) markErased(view, r, 1, kColumns, blank);
    view.known = true;
    return;
  }
  // Every cell is written, so only a larger terminal is erased first (in
  // its own colours, outside the form). Row after row follows by CR LF;
  // or, on a terminal 80 wide whose autowrap waits at the last column for
  // the next character, by autowrap itself, on for this paint alone.
  // With colours the pen's first SGR resets every attribute itself.
  if (caps.colours == 0) out += "\x1b[0m";
  if (view.termRows != kRows || view.termColumns != kColumns) out += "\x1b[2J";
  const bool wrap = caps.wrapsLate && view.termColumns == kColumns;
  if (wrap) out += "\x1b[?7h";
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns;) {
      const Cell& cell = next.at(r, c);
      int run = 1;
      while (c + run <= kColumns && next.at(r, c + run) == cell) ++run;
      putCells(out, view, r, c, cell, caps.repeat ? run : 1, caps, wrap);
      c += caps.repeat ? run : 1;
    }
    if (wrap) {
      view.row = r + 1;  // where the next character will land
      view.column = 1;
    }
  }
  if (wrap) {
    // The last cell left the wrap waiting: the cursor is known again only
    // after an absolute move.
    out += "\x1b[?7l";
    view.row = 0;
    view.column = 0;
  }
  view.known = true;
}

// The changed cells of one row. A blank stretch to the row's end is erased
// with EL (ECH on a wider terminal), a blank stretch inside the row with
// ECH, where that is shorter than writing its changed cells.
void drawRow(std::string& out, TermView& view, const Screen& next, int r, const TermCaps& caps) {
  const Cell tail = next.at(r, kColumns);
  int tailStart = kColumns + 1;
  if (erasable(tail, caps)) {
    while (tailStart > 1 && next.at(r, tailStart - 1) == tail) --tailStart;
  }
  for (int c = 1; c <= kColumns; ++c) {
    const Cell& cell = next.at(r, c);
    if (view.screen.at(r, c) == cell) continue;
    if (erasable(cell, caps)) {
      // The stretch of this blank from here, and how many of its cells change.
      int end = c;
      int changed = 0;
      while (end <= kColumns && next.at(r, end) == cell) {
        if (!(view.screen.at(r, end) == cell)) ++changed;
        ++end;
      }
      // EL erases past column 80 too: only where the terminal ends there.
      const bool toLineEnd = c >= tailStart && view.termColumns == kColumns;
      if (static_cast<std::size_t>(changed) > (toLineEnd ? 3 : countedLength(end - c))) {
        moveTo(out, view, r, c, caps);
        setPen(out, view, cell, caps);
        if (toLineEnd) {
          out += "\x1b[K";
        } else {
          appendCounted(out, end - c, 'X');
        }
        markErased(view, r, c, end - 1, cell);
        c = end - 1;
        continue;
      }
    }
    // A run of one character, repeated where that is shorter than writing
    // the cells of it that changed.
    if (caps.repeat) {
      int run = 1;
      int changed = 0;
      while (c + run <= kColumns && next.at(r, c + run) == cell) {
        if (!(view.screen.at(r, c + run) == cell)) ++changed;
        ++run;
      }
      if (run > 1 && countedLength(run - 1) < static_cast<std::size_t>(changed)) {
        putCells(out, view, r, c, cell, run, caps);
        c += run - 1;
        continue;
      }
    }
    // A short run of unchanged cells in the same pen is cheaper rewritten
    // than skipped over with a cursor move.
    if (view.row == r && view.column > 0 && view.column < c &&
        static_cast<std::size_t>(c - view.column) <= cheapestMove(view, r, c, caps).size()) {
      bool cheap = true;
      for (int k = view.column; k < c && cheap; ++k) {
        const Cell& skipped = view.screen.at(r, k);
        cheap = samePen(view, skipped, caps) && skipped.ch >= 32 && skipped.ch < 127;
      }
      if (cheap) {
        for (int k = view.column; k < c; ++k) putCell(out, view, r, k, view.screen.at(r, k), caps);
      }
    }
    putCell(out, view, r, c, cell, caps);
  }
}

}  // namespace

std::string render(TermView& view, const Screen& next, const TermCaps& caps) {
  std::string out;
  if (!view.known) drawWhole(out, view, next, caps);
  for (int r = 1; r <= kRows; ++r) {
    if (!(view.screen.row(r) == next.row(r))) drawRow(out, view, next, r, caps);
  }

  if (next.cursorVisible()) {
    const int column = next.cursorColumn() > kColumns ? kColumns : next.cursorColumn();
    moveTo(out, view, next.cursorRow(), column, caps);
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

std::string noticeSequence(const std::array<std::string, 3>& lines, int columns, int rows) {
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

// The emulator's screens and the normalising of blanks; see the header.
#include "wire/screens.hpp"

#include <vterm.h>

#include <utility>

namespace wire {

namespace {

// The default test comes first because libvterm flags a default colour on top of its indexed or
// RGB form. The 2^24 offset keeps RGB clear of palette indexes: RGB black gives 16777216, not 0,
// and pure red gives 16777216 + 16711680 = 33488896.
std::int32_t colourOf(const VTermColor& c, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
  if (VTERM_COLOR_IS_INDEXED(&c)) return c.indexed.idx;
  return (1 << 24) + (c.rgb.red << 16) + (c.rgb.green << 8) + c.rgb.blue;
}

// Returning 1 accepts the change; libvterm drops a property change that its callback refuses, the
// switch to the alternate screen included.
int onTermProp(VTermProp prop, VTermValue* value, void* user) {
  if (prop == VTERM_PROP_CURSORVISIBLE) *static_cast<bool*>(user) = value->boolean != 0;
  return 1;
}

}  // namespace

std::vector<Screen> replay(const std::vector<std::string>& frames) {
  VTerm* vt = vterm_new(kRows, kColumns);
  vterm_set_utf8(vt, 1);
  VTermScreen* screen = vterm_obtain_screen(vt);
  // libvterm keeps pointers to this flag and to the callbacks, so both must live until vterm_free.
  // The flag carries over from frame to frame, as cursor visibility does.
  bool visible = true;
  VTermScreenCallbacks callbacks{};
  callbacks.settermprop = onTermProp;
  vterm_screen_set_callbacks(screen, &callbacks, &visible);
  vterm_screen_enable_altscreen(screen, 1);
  vterm_screen_reset(screen, 1);
  VTermState* state = vterm_obtain_state(vt);
  std::vector<Screen> out;
  for (const std::string& f : frames) {
    // An empty frame still yields a screen, a repeat of the last state, so that result i always
    // belongs to frame i.
    if (!f.empty()) vterm_input_write(vt, f.data(), f.size());
    Screen s;
    VTermPos cursor;
    vterm_state_get_cursorpos(state, &cursor);
    s.row = cursor.row;
    s.column = cursor.col;
    s.cursorVisible = visible;
    s.cells.reserve(kCells);
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kColumns; ++c) {
        VTermScreenCell cell;
        vterm_screen_get_cell(screen, VTermPos{r, c}, &cell);
        Cell x;
        // libvterm marks the right half of a wide character with all bits set. Only the first code
        // point is kept, so combining marks are not compared.
        x.cp = cell.chars[0] == static_cast<std::uint32_t>(-1)
                   ? -1
                   : static_cast<std::int32_t>(cell.chars[0]);
        x.fg = colourOf(cell.fg, true);
        x.bg = colourOf(cell.bg, false);
        x.attrs = (cell.attrs.bold ? kBold : 0) | (cell.attrs.underline ? kUnderline : 0) |
                  (cell.attrs.italic ? kItalic : 0) | (cell.attrs.blink ? kBlink : 0) |
                  (cell.attrs.reverse ? kReverse : 0) | (cell.attrs.strike ? kStrike : 0);
        s.cells.push_back(x);
      }
    }
    out.push_back(std::move(s));
  }
  // This frees the screen and state obtained from vt as well.
  vterm_free(vt);
  return out;
}

Normaliser::Normaliser(const std::vector<Screen>& screens) {
  // Counts in the order first seen, so that a tie goes to the first.
  struct Count {
    std::int32_t bg, fg;
    int attrs;
    long n;
  };
  std::vector<Count> counts;
  for (const Screen& s : screens) {
    for (const Cell& c : s.cells) {
      // The right half of a wide character is skipped, so the pair counts once. An underlined or
      // reversed space is no blank and does count.
      if (isBlank(c) || c.cp <= 0) continue;
      // A bold underlined letter counts as bold only: underline, reverse and strike would turn a
      // blank into a visible cell.
      const int attrs = c.attrs & ~kShowOnBlank;
      bool seen = false;
      for (Count& k : counts) {
        if (k.bg == c.bg && k.fg == c.fg && k.attrs == attrs) {
          ++k.n;
          seen = true;
          break;
        }
      }
      if (!seen) counts.push_back({c.bg, c.fg, attrs, 1});
    }
  }
  for (const Count& k : counts) {
    bool have = false;
    for (const Look& b : best_) have = have || b.bg == k.bg;
    if (have) continue;
    // With counts 5, 9 and 9 on one background, the strict comparison below picks the second.
    const Count* top = &k;
    for (const Count& o : counts) {
      if (o.bg == k.bg && o.n > top->n) top = &o;
    }
    best_.push_back({k.bg, top->fg, top->attrs});
  }
}

std::vector<Cell> Normaliser::operator()(const std::vector<Cell>& cells) const {
  std::vector<Cell> out = cells;
  for (Cell& c : out) {
    // An erased cell and a written space then compare equal, even where attributes show.
    if (c.cp == 0) c.cp = 32;
    if (!isBlank(c)) continue;
    // with no character on its background a blank keeps its look
    for (const Look& b : best_) {
      if (b.bg == c.bg) {
        // Looks hold no attribute that shows on a blank, so the cell stays blank and normalising
        // twice changes nothing.
        c.fg = b.fg;
        c.attrs = b.attrs | (c.attrs & kShowOnBlank);
        break;
      }
    }
  }
  return out;
}

Screen Normaliser::operator()(const Screen& s) const {
  Screen out = s;
  out.cells = (*this)(s.cells);
  return out;
}

// Cells must not be empty. Blanks are told apart by every field, so unnormalised ones that look
// alike are counted separately; a tie goes to the first seen.
Cell commonestBlank(const std::vector<Cell>& cells, bool* found) {
  std::vector<std::pair<Cell, long>> counts;
  for (const Cell& c : cells) {
    if (!isBlank(c)) continue;
    bool seen = false;
    for (auto& [k, n] : counts) {
      if (k == c) {
        ++n;
        seen = true;
        break;
      }
    }
    if (!seen) counts.emplace_back(c, 1);
  }
  if (found != nullptr) *found = !counts.empty();
  if (counts.empty()) return cells.front();
  const auto* top = &counts.front();
  for (const auto& k : counts) {
    if (k.second > top->second) top = &k;
  }
  return top->first;
}

std::vector<std::string> screenText(const std::vector<Cell>& cells) {
  std::vector<std::string> rows;
  for (int r = 0; r < kRows; ++r) {
    std::string row;
    for (int c = 0; c < kColumns; ++c) {
      const Cell& x = cells[static_cast<std::size_t>(r) * kColumns + static_cast<std::size_t>(c)];
      // A wide character adds one code point for its two columns.
      if (x.cp == -1) continue;
      appendUtf8(row, x.cp > 0 ? x.cp : 32);
    }
    // On a row of spaces the search gives npos, and npos + 1 wraps to 0, so the whole row is
    // erased.
    row.erase(row.find_last_not_of(' ') + 1);
    rows.push_back(row);
  }
  return rows;
}

}  // namespace wire

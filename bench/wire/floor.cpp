// The cheapest painting found; see the header. The search keeps, for each
// cell and pen, the cheapest way to have drawn every changed cell before
// it with the cursor on it (or, past a full row, with the wrap pending);
// ties go to the way found first, so that the pen a frame leaves behind,
// and with it the next frame's cost, does not depend on hashing.
#include "wire/floor.hpp"

#include <algorithm>

namespace wire {

namespace {

// Names a predecessor by table, cell and pen instead of by pointer, since the vectors of states
// grow during the search. The three identify one entry, because put keeps one entry per pen.
struct Back {
  char table = 0;  // 0: the start; 'a': on the cell; 'w': the wrap pending
  int cell = 0;
  Pen pen;
};

// cost is the total number of bytes since the start, op included, while op holds the last step
// alone; the full text is joined from the ops once the search ends.
struct Entry {
  Pen pen;
  long cost;
  Back back;
  std::string op;  // the bytes from the state `back` to this one
};

using States = std::vector<Entry>;

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// A cp of -1 yields no bytes, and 0 is sent as a space.
std::string glyphOf(const Cell& c) {
  std::string g;
  if (c.cp != -1) appendUtf8(g, c.cp > 0 ? c.cp : 32);
  return g;
}

}  // namespace

// The tables must be filled as loadCaps does it: at() throws for a missing name, and the indices 2
// and 1 are read without a bounds check. Repeats start at two cells, hence the test of rep's entry
// 2.
Floor::Floor(const Caps& caps, bool tabs)
    : caps_(caps),
      bce_(caps.bce),
      autowrap_(caps.am && caps.xenl),
      hasRep_(caps.counted.at("rep")[2].has_value()),
      hasEch_(caps.counted.at("ech")[1].has_value()),
      tabStops_(tabs ? caps.it : -1),
      longestMove_(0) {
  // The longest cup string limits how wide a gap writes will close by rewriting unchanged cells;
  // 12 stands in when the table holds no cup.
  for (const auto& row : caps_.cup) {
    for (const Maybe& m : row) {
      if (m) longestMove_ = std::max(longestMove_, static_cast<int>(m->size()));
    }
  }
  if (longestMove_ == 0) longestMove_ = 12;
}

Maybe Floor::cheapest(const std::vector<Maybe>& options) {
  const Maybe* best = nullptr;
  for (const Maybe& o : options) {
    // The strict comparison keeps the first of equally short options, so the order in which
    // callers list them settles ties.
    if (o && (best == nullptr || o->size() < (*best)->size())) best = &o;
  }
  return best != nullptr ? *best : std::nullopt;
}

Maybe Floor::times(const char* name, int n) const {
  const Maybe& one = caps_.fixed.at(name);
  return one ? Maybe(repeat(*one, n)) : std::nullopt;
}

Maybe Floor::counted(const char* name, int n) const {
  const std::vector<Maybe>& list = caps_.counted.at(name);
  return n >= 0 && n < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(n)]
                                                     : std::nullopt;
}

// Each option is taken to leave the column as it is, which lets move append a horizontal part
// worked out from the old column. vpa takes the target row, the others the distance.
Maybe Floor::vertical(int from, int to) const {
  if (to == from) return std::string();
  if (to > from) {
    return cheapest({times("cud1", to - from), counted("cud", to - from), counted("vpa", to)});
  }
  return cheapest({times("cuu1", from - to), counted("cuu", from - to), counted("vpa", to)});
}

// Right from column `from` to `to`: cuf1s, cuf, or tabs to the stop
// before or after `to` and the rest either way.
Maybe Floor::forward(int from, int to) const {
  std::vector<Maybe> options{times("cuf1", to - from), counted("cuf", to - from)};
  const Maybe& ht = caps_.fixed.at("ht");
  const int it = tabStops_;
  if (ht && it > 0) {
    // With stops every 8 columns, going from 3 to 17 tries stop 16 (two tabs, then one step right)
    // and stop 24 (three tabs, then seven steps left).
    for (const int stop : {(to / it) * it, (to / it + 1) * it}) {
      const int tabs = stop / it - from / it;
      // Zero or fewer tabs means the stop is not to the right of `from`; a stop beyond the last
      // column cannot be reached by a tab.
      if (tabs <= 0 || stop >= kColumns) continue;
      Maybe rest;
      if (stop == to) {
        rest = std::string();
      } else if (stop < to) {
        rest = cheapest({times("cuf1", to - stop), counted("cuf", to - stop)});
      } else {
        rest = cheapest({times("cub1", stop - to), counted("cub", stop - to)});
      }
      if (rest) options.emplace_back(repeat(*ht, tabs) + *rest);
    }
  }
  return cheapest(options);
}

Maybe Floor::horizontal(int from, int to) const {
  if (to == from) return std::string();
  std::vector<Maybe> options{counted("hpa", to)};
  if (to > from) {
    options.push_back(forward(from, to));
  } else {
    options.push_back(times("cub1", from - to));
    options.push_back(counted("cub", from - to));
  }
  const Maybe& cr = caps_.fixed.at("cr");
  // A carriage return makes column 0 the new start, which can beat stepping left when the target
  // is near the left edge.
  if (cr) {
    const Maybe rest = to == 0 ? Maybe(std::string()) : forward(0, to);
    if (rest) options.emplace_back(*cr + *rest);
  }
  return cheapest(options);
}

// Results are cached by start and target, since the search asks for the same moves many times. The
// returned reference stays valid as the cache grows, because unordered_map does not relocate its
// elements on a rehash.
const std::string& Floor::move(std::optional<Pos> from, Pos to) {
  static const std::string none;
  if (from && *from == to) return none;
  // An unknown start counts as 0 and a known cell as its index plus one. The target index is below
  // kCells, so no two pairs share a key.
  const long key = (from ? from->row * kColumns + from->column + 1 : 0) * (kCells + 1L) +
                   static_cast<long>(to.row) * kColumns + to.column;
  const auto found = moves_.find(key);
  if (found != moves_.end()) return found->second;
  std::vector<Maybe> options{
      caps_.cup[static_cast<std::size_t>(to.row)][static_cast<std::size_t>(to.column)]};
  if (to == Pos{0, 0}) options.push_back(caps_.fixed.at("home"));
  // Relative moves need a known start; without one, only cup and home can be used.
  if (from) {
    const Maybe v = vertical(from->row, to.row);
    const Maybe h = horizontal(from->column, to.column);
    if (v && h) options.emplace_back(*v + *h);
  }
  return moves_[key] = cheapest(options).value_or(std::string());
}

std::string Floor::sgr(std::optional<Pen> from, Pen to) {
  if (from && *from == to) return "";
  static const std::pair<int, const char*> codes[] = {{kBold, "1"},    {kUnderline, "4"},
                                                      {kItalic, "3"},  {kBlink, "5"},
                                                      {kReverse, "7"}, {kStrike, "9"}};
  // Colours below 0 select the default (39 or 49), 8 to 15 the bright range, and higher ones the
  // indexed form. Foreground 12 gives 30 + 60 + 12 - 8 = 94, and 200 gives 38;5;200.
  auto colour = [](std::int32_t c, int base) {
    if (c < 0) return std::to_string(base + 9);
    if (c < 8) return std::to_string(base + c);
    if (c < 16) return std::to_string(base + 60 + c - 8);
    return std::to_string(base + 8) + ";5;" + std::to_string(c);
  };
  std::vector<std::string> params;
  Pen start = from.value_or(Pen{});
  // Attributes are switched off through a full reset, which also drops the colours. The comparison
  // therefore restarts from the default pen: going from bold 7 on 4 to plain 7 on 4 gives
  // ESC[0;37;44m.
  if (!from || (from->attrs & ~to.attrs) != 0) {
    params.emplace_back("0");
    start = Pen{};
  }
  for (const auto& [bit, code] : codes) {
    if ((to.attrs & bit) != 0 && (start.attrs & bit) == 0) params.emplace_back(code);
  }
  if (to.fg != start.fg) params.push_back(colour(to.fg, 30));
  if (to.bg != start.bg) params.push_back(colour(to.bg, 40));
  // An SGR without parameters means reset, so a lone 0 can be left out.
  if (params.size() == 1 && params[0] == "0") params.clear();
  std::string out = "\x1b[";
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (i > 0) out += ';';
    out += params[i];
  }
  return out + "m";
}

// Runs a forward search over the cells. Each step leads to a later cell, or from the pending wrap
// before a cell to that cell itself, so a state has its final cost by the time it is expanded. The
// cheapest ending is then traced back through the Back links.
std::string Floor::frame(const std::vector<Cell>* old, const std::vector<Cell>& now,
                         std::optional<Pos> from, Pos target, Pen& pen) {
  const int n = kCells;
  const int w = kColumns;
  auto at = [&](const std::vector<Cell>& v, int i) -> const Cell& {
    return v[static_cast<std::size_t>(i)];
  };
  std::vector<char> changed(n);
  for (int i = 0; i < n; ++i) changed[i] = old == nullptr || !(at(*old, i) == at(now, i));
  // The extra slot holds n, so a lookup just past the last cell answers that nothing is left to
  // draw.
  std::vector<int> next(n + 1, n);  // the first changed cell at or after i
  for (int i = n - 1; i >= 0; --i) next[i] = changed[i] ? i : next[i + 1];
  auto pos = [](int i) { return Pos{i / kColumns, i % kColumns}; };
  auto penOf = [&](int i) { return Pen{at(now, i).fg, at(now, i).bg, at(now, i).attrs}; };
  std::vector<std::string> glyph(n);
  for (int i = 0; i < n; ++i) glyph[i] = glyphOf(at(now, i));
  std::vector<int> same(n, 1);  // identical cells from i rightwards, in its row
  for (int i = n - 2; i >= 0; --i) {
    // The column test stops a run at the row's end, because a repeat is not carried across the
    // wrap.
    if ((i + 1) % w != 0 && at(now, i + 1) == at(now, i)) same[i] = same[i + 1] + 1;
  }
  std::vector<char> blank(n);
  for (int i = 0; i < n; ++i) blank[i] = isBlank(at(now, i));

  std::vector<States> onCell(n + 1), wrapped(n + 1);
  struct Final {
    bool set = false;
    long cost = 0;
    Back back;
    std::string op;
    Pen pen;
  } final;
  // What remains to be paid depends on the table, the cell and the pen alone, so the cheapest
  // entry for each pen is enough. An equal cost leaves the earlier entry in place.
  auto put = [&](char table, int i, Pen p, long cost, Back back, std::string op) {
    States& states = table == 'a' ? onCell[i] : wrapped[i];
    for (Entry& e : states) {
      if (e.pen == p) {
        if (cost < e.cost) e = Entry{p, cost, back, std::move(op)};
        return;
      }
    }
    states.push_back(Entry{p, cost, back, std::move(op)});
  };
  auto finish = [&](long cost, Pos p, Pen pn, Back back, std::string op) {
    const std::string& m = move(p, target);
    op += m;
    cost += static_cast<long>(m.size());
    if (!final.set || cost < final.cost) final = Final{true, cost, back, std::move(op), pn};
  };
  // On 80 columns, writing cell 79 gives e = 80: the cursor still stands in the last column, so
  // the state goes into the wrap table. After the screen's last cell there is nothing to wrap to,
  // and the path finishes there.
  auto afterWrite = [&](int i, int k, Pen p, long cost, Back back, std::string op) {
    const int e = i + k;
    if (e % w != 0) {
      put('a', e, p, cost, back, std::move(op));
    } else if (e == n) {
      finish(cost, Pos{kRows - 1, w - 1}, p, back, std::move(op));
    } else {
      put('w', e, p, cost, back, std::move(op));
    }
  };
  const std::vector<Maybe>& rep = caps_.counted.at("rep");
  auto writes = [&](int i, Pen p, long cost, Back back) {
    if (!changed[i]) {  // rewrite an unchanged cell only to close a short gap
      const int j = next[i];
      // The gap must end at a changed cell in the same row and be no longer than the longest cup,
      // beyond which a move is at least as cheap.
      if (j == n || j / w != i / w || j - i > longestMove_) return;
    }
    const Pen pi = penOf(i);
    const std::string s = sgr(p, pi);
    std::string op = s + glyph[i];
    afterWrite(i, 1, pi, cost + static_cast<long>(op.size()), back, op);
    const int k = same[i];
    if (hasRep_ && k >= 2 && at(now, i).cp < 128) {
      std::vector<int> ends{k};
      int u = i;
      while (u < i + k && changed[u]) ++u;
      // Both the whole identical run and its leading changed part are tried. If ten cells are
      // alike and the first four changed, the ends are 10 and 4; the shorter one may leave the
      // cursor better placed.
      if (u - i >= 2 && u - i != k) ends.push_back(u - i);
      for (const int kk : ends) {
        std::string r = *rep[static_cast<std::size_t>(kk)];
        // loadCaps expanded rep with the letter x; the first x gives way to the real character.
        r.replace(r.find('x'), 1, glyph[i]);
        op = s + r;
        afterWrite(i, kk, pi, cost + static_cast<long>(op.size()), back, op);
      }
    }
  };
  // After an erase or a skip: the cursor at p, every changed cell before e drawn.
  auto moveOn = [&](long cost, Pos p, Pen pn, Back back, int e, const std::string& op0) {
    const int j = e < n ? next[e] : n;
    if (j == n) {
      finish(cost + static_cast<long>(op0.size()), p, pn, back, op0);
    } else {
      const std::string op = op0 + move(p, pos(j));
      put('a', j, pn, cost + static_cast<long>(op.size()), back, op);
    }
  };

  const int j0 = next[0];
  // With no cell changed, the frame is just the cursor's move, and the pen stays as it was.
  if (j0 == n) return move(from, target);
  {
    const std::string op = move(from, pos(j0));
    put('a', j0, pen, static_cast<long>(op.size()), Back{}, op);
  }
  // A second start leaves the cursor where it stands, so that unchanged cells up to the first
  // changed one can be rewritten instead of jumped over.
  if (from && from->row * w + from->column <= j0) {
    put('a', from->row * w + from->column, pen, 0, Back{}, "");
  }
  const Maybe& el = caps_.fixed.at("el");
  for (int i = 0; i < n; ++i) {
    // The wrap states go first, because moveOn can add an entry to onCell of this same cell, which
    // the next loop must still see.
    for (std::size_t x = 0; x < wrapped[i].size(); ++x) {
      const Entry e = wrapped[i][x];
      const Back back{'w', i, e.pen};
      if (autowrap_) writes(i, e.pen, e.cost, back);
      // The move starts from the previous cell, the last of its row, where the cursor physically
      // remains while the wrap is pending.
      moveOn(e.cost, pos(i - 1), e.pen, back, i, "");
    }
    for (std::size_t x = 0; x < onCell[i].size(); ++x) {
      const Entry e = onCell[i][x];
      const Back back{'a', i, e.pen};
      const Pos p = pos(i);
      writes(i, e.pen, e.cost, back);
      // Skipping is open to unchanged cells alone; a changed one has to be written or erased.
      if (!changed[i]) moveOn(e.cost, p, e.pen, back, i, "");
      // An erase fills with the pen's background, so the pen must already carry the cell's. No SGR
      // is tried just for the sake of an erase.
      if (blank[i] && bce_ && e.pen.bg == at(now, i).bg) {
        const int rowEnd = (i / w + 1) * w;
        int k = 1;
        while (i + k < rowEnd && blank[i + k] && at(now, i + k).bg == at(now, i).bg) ++k;
        // Erasing does not move the cursor, so the next move starts at p. A blank run from column
        // 70 to 79 can use el or an ech of 10; one that stops earlier has ech alone.
        if (i + k == rowEnd && el) moveOn(e.cost, p, e.pen, back, rowEnd, *el);
        const Maybe ech = counted("ech", k);
        if (hasEch_ && ech) moveOn(e.cost, p, e.pen, back, i + k, *ech);
      }
    }
  }
  // The links lead from the end to the start, so the ops are gathered backwards and joined in
  // reverse. The pointers hold because the tables no longer change.
  std::vector<const std::string*> ops{&final.op};
  for (Back b = final.back; b.table != 0;) {
    const States& states = b.table == 'a' ? onCell[b.cell] : wrapped[b.cell];
    const auto e =
        std::find_if(states.begin(), states.end(), [&](const Entry& x) { return x.pen == b.pen; });
    ops.push_back(&e->op);
    b = e->back;
  }
  std::string out;
  for (auto it = ops.rbegin(); it != ops.rend(); ++it) out += **it;
  pen = final.pen;
  return out;
}

std::string Floor::first(const Screen& screen, Pen& pen) {
  const Pos cursor{screen.row, screen.column};
  const Cell defaultBlank{32, -1, -1, 0};
  bool haveBlank = false;
  const Cell common = commonestBlank(screen.cells, &haveBlank);
  std::vector<std::pair<std::string, Pen>> options;
  const Maybe& clear = caps_.fixed.at("clear");
  if (clear) {
    const std::vector<Cell> cleared(kCells, defaultBlank);
    Pen p;
    // Clearing also homes the cursor, hence the start at row 0, column 0; the pen is taken to be
    // the default.
    std::string out = frame(&cleared, screen.cells, Pos{0, 0}, cursor, p);
    options.emplace_back(*clear + out, p);
    if (bce_ && haveBlank) {
      const Pen background{common.fg, common.bg, common.attrs};
      const std::vector<Cell> filled(kCells, common);
      p = background;
      out = frame(&filled, screen.cells, Pos{0, 0}, cursor, p);
      // The SGR goes before the clear so that the erase takes on the background. Cells equal to
      // the commonest blank then count as unchanged and cost nothing.
      options.emplace_back(sgr(Pen{}, background) + *clear + out, p);
    }
  }
  Pen p;
  options.emplace_back(frame(nullptr, screen.cells, std::nullopt, cursor, p), p);
  const auto best = std::min_element(
      options.begin(), options.end(),
      [](const auto& a, const auto& b) { return a.first.size() < b.first.size(); });
  pen = best->second;
  return best->first;
}

std::vector<std::string> floorFrames(const Caps& caps, bool tabs,
                                     const std::vector<Screen>& screens) {
  // One Floor serves all screens, so its move cache carries over, and pen passes from frame to
  // frame. screens must not be empty, as its first element is read unconditionally.
  Floor floor(caps, tabs);
  auto fixed = [&](const char* name) { return caps.fixed.at(name).value_or(std::string()); };
  Pen pen;
  std::vector<std::string> out{floor.first(screens[0], pen)};
  // The cursor is assumed visible at the outset, so civis is added here if the first screen hides
  // it; later frames pay for a change of visibility alone.
  if (!screens[0].cursorVisible) out[0] = fixed("civis") + out[0];
  for (std::size_t i = 1; i < screens.size(); ++i) {
    const Screen& was = screens[i - 1];
    const Screen& now = screens[i];
    std::string b =
        floor.frame(&was.cells, now.cells, Pos{was.row, was.column}, Pos{now.row, now.column}, pen);
    if (was.cursorVisible != now.cursorVisible) b += fixed(now.cursorVisible ? "cnorm" : "civis");
    out.push_back(b);
  }
  return out;
}

}  // namespace wire

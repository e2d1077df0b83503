// The ncurses painter; see the header. The child marks the end of each
// piece with an APC string written straight to the terminal, which the
// parent cuts the stream at. Modes as a program reading keys would set
// them: cbreak, noecho, nonl (so that ncurses may move down with a bare
// line feed), the keypad on; no typeahead check, as nothing is typed.
// The bench links the narrow library (chtype, ASCII only; a screen with
// any other character is refused): the wide one's cleared screen never
// equals a blank of the same colours, so its first refresh erases every
// row again, and it turns bold on with the whole sgr string, costs that
// no painter needs.
#include "wire/ncurses_paint.hpp"

#define NCURSES_NOMACROS 1
#include <curses.h>
#include <locale.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace wire {

namespace {

const std::string kMarker = "\x1b_WIRE\x1b\\";

void mark() {
  std::fflush(stdout);
  if (write(STDOUT_FILENO, kMarker.data(), kMarker.size()) !=
      static_cast<ssize_t>(kMarker.size())) {
    _exit(3);
  }
}

struct Pairs {
  std::vector<std::pair<std::int32_t, std::int32_t>> colours{{-1, -1}};  // pair 0

  short of(std::int32_t fg, std::int32_t bg) {
    for (std::size_t i = 0; i < colours.size(); ++i) {
      if (colours[i] == std::make_pair(fg, bg)) return static_cast<short>(i);
    }
    if (static_cast<int>(colours.size()) >= COLOR_PAIRS || fg >= COLORS || bg >= COLORS) {
      endwin();
      std::fprintf(stderr, "out of colours or colour pairs for %d/%d\n", fg, bg);
      _exit(4);
    }
    colours.emplace_back(fg, bg);
    const auto pair = static_cast<short>(colours.size() - 1);
    init_pair(pair, static_cast<short>(fg), static_cast<short>(bg));
    return pair;
  }
};

attr_t attrsOf(int a) {
  attr_t r = A_NORMAL;
  if ((a & kBold) != 0) r |= A_BOLD;
  if ((a & kUnderline) != 0) r |= A_UNDERLINE;
  if ((a & kItalic) != 0) r |= A_ITALIC;
  if ((a & kBlink) != 0) r |= A_BLINK;
  if ((a & kReverse) != 0) r |= A_REVERSE;
  return r;  // strike has no curses attribute
}

// The most common blank, as stdscr's background: ncurses may then clear
// with it where the terminal has bce.
Cell background(const std::vector<Cell>& cells) {
  std::vector<std::pair<Cell, int>> counts;
  for (const Cell& c : cells) {
    if (c.cp != 32 && c.cp != 0) continue;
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
  Cell best{32, -1, -1, 0};
  int most = 0;
  for (const auto& [k, n] : counts) {
    if (n > most) {
      most = n;
      best = k;
    }
  }
  return best;
}

[[noreturn]] void paintChild(const std::string& term, const std::vector<Screen>& screens) {
  setlocale(LC_ALL, "C.UTF-8");
  unsetenv("LINES");
  unsetenv("COLUMNS");
  for (const Screen& s : screens) {
    for (const Cell& c : s.cells) {
      if (c.cp >= 128) {
        std::fprintf(stderr, "U+%04X is not ASCII\n", static_cast<unsigned>(c.cp));
        _exit(5);
      }
    }
  }
  SCREEN* sp = newterm(term.c_str(), stdout, stdin);
  if (sp == nullptr) _exit(2);
  set_term(sp);
  start_color();
  use_default_colors();
  cbreak();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  typeahead(-1);
  mark();
  Pairs pairs;
  auto narrow = [&](const Cell& c) {
    return static_cast<chtype>(c.cp > 0 ? c.cp : 32) | attrsOf(c.attrs) |
           COLOR_PAIR(pairs.of(c.fg, c.bg));
  };
  bool visible = true;
  std::vector<chtype> row(kColumns);
  for (const Screen& s : screens) {
    const Cell bg = background(s.cells);
    wbkgdset(stdscr, narrow(bg));
    for (int r = 0; r < kRows; ++r) {
      int n = 0;
      for (int c = 0; c < kColumns; ++c) {
        const Cell& x =
            s.cells[static_cast<std::size_t>(r) * kColumns + static_cast<std::size_t>(c)];
        if (x.cp == -1) continue;  // the right half of a wide character
        row[static_cast<std::size_t>(n++)] = narrow(x);
      }
      mvwaddchnstr(stdscr, r, 0, row.data(), n);
    }
    if (s.cursorVisible != visible) {
      curs_set(s.cursorVisible ? 1 : 0);
      visible = s.cursorVisible;
    }
    wmove(stdscr, s.row, s.column);
    wrefresh(stdscr);
    mark();
  }
  endwin();
  mark();
  delscreen(sp);
  _exit(0);
}

}  // namespace

bool paintWithNcurses(const std::string& term, const std::vector<Screen>& screens, Painted& out,
                      std::string& error) {
  struct winsize ws {};
  ws.ws_row = kRows;
  ws.ws_col = kColumns;
  int master = -1;
  std::fflush(stdout);  // or the child, flushing its own stdout, sends the caller's text too
  const pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  if (pid < 0) {
    error = "forkpty failed";
    return false;
  }
  if (pid == 0) paintChild(term, screens);
  std::string wire;
  char buf[65536];
  struct pollfd p {
    master, POLLIN, 0
  };
  for (;;) {
    if (poll(&p, 1, 20000) <= 0) {
      error = "ncurses hangs";
      break;
    }
    const ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;
    wire.append(buf, static_cast<std::size_t>(n));
  }
  close(master);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!error.empty()) return false;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 5) {
    error = "ncurses (narrow) cannot draw a character beyond ASCII";
    return false;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = "the ncurses painter failed (status " + std::to_string(status) + ")";
    return false;
  }
  std::vector<std::string> pieces;
  std::size_t from = 0;
  for (std::size_t at; (at = wire.find(kMarker, from)) != std::string::npos;
       from = at + kMarker.size()) {
    pieces.push_back(wire.substr(from, at - from));
  }
  if (pieces.size() != screens.size() + 2) {
    error = "ncurses gave " + std::to_string(pieces.size()) + " pieces for " +
            std::to_string(screens.size()) + " screens";
    return false;
  }
  out.init = pieces.front();
  out.frames.assign(pieces.begin() + 1, pieces.end() - 1);
  out.exit = pieces.back();
  return true;
}

}  // namespace wire

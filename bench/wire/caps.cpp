// Terminfo capabilities through ncurses; see the header. term.h defines a
// macro for every capability's long name (lines, columns, ...), so it stays
// in this file and no name here is one of them.
#include "wire/caps.hpp"

// This has to stand before curses.h, which reads it to decide whether its functions are also
// defined as macros.
#define NCURSES_NOMACROS 1
#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace wire {

namespace {

// tigetstr returns null for a capability the entry lacks and the pointer -1 for a name that is no
// string capability; both become nullopt. The text is copied because loadCaps deletes the terminal
// entry it belongs to.
Maybe stringCap(const char* name) {
  const char* s = tigetstr(name);
  if (s == nullptr || reinterpret_cast<std::intptr_t>(s) == -1) return std::nullopt;
  return std::string(s);
}

}  // namespace

std::string shorten(const std::string& s) {
  const std::size_t esc = s.find('\x1b');
  if (esc == std::string::npos || esc + 2 >= s.size() || s[esc + 1] != '[') return s;
  const std::size_t last = s.size() - 1;
  const char final = s[last];
  if (final < '@' || final > '~') return s;
  const std::string params = s.substr(esc + 2, last - esc - 2);
  // A private marker such as the ? in ESC[?25h, or a second sequence, leaves a non-digit here, and
  // the string is returned unchanged.
  if (params.find_first_not_of("0123456789;") != std::string::npos) return s;
  if (std::strchr("HABCDXG`db", final) == nullptr) return s;
  std::vector<std::string> ps;
  std::size_t from = 0;
  for (;;) {
    const std::size_t semi = params.find(';', from);
    const std::string p = params.substr(from, semi == std::string::npos ? semi : semi - from);
    // A 1 becomes empty but keeps its semicolon, so later parameters hold their place; only
    // trailing empties are dropped. 1;5 gives ESC[;5H, and 5;1 gives ESC[5H.
    ps.push_back(p == "1" ? "" : p);
    if (semi == std::string::npos) break;
    from = semi + 1;
  }
  while (!ps.empty() && ps.back().empty()) ps.pop_back();
  std::string out = s.substr(0, esc) + "\x1b[";
  for (std::size_t i = 0; i < ps.size(); ++i) {
    if (i > 0) out += ';';
    out += ps[i];
  }
  return out + final;
}

bool loadCaps(const std::string& term, int height, int width, Caps& caps) {
  int error = 0;
  // With a non-null error pointer, setupterm reports failure instead of ending the process. caps
  // is still untouched at this return.
  if (setupterm(term.c_str(), STDOUT_FILENO, &error) != OK) return false;
  caps.bce = tigetflag("bce") > 0;
  caps.am = tigetflag("am") > 0;
  caps.xenl = tigetflag("xenl") > 0;
  caps.it = tigetnum("it");
  for (const char* name :
       {"cr", "cud1", "cuu1", "cuf1", "cub1", "home", "el", "clear", "civis", "cnorm", "ht"}) {
    caps.fixed[name] = stringCap(name);
  }
  const Maybe cup = stringCap("cup");
  caps.cup.assign(static_cast<std::size_t>(height),
                  std::vector<Maybe>(static_cast<std::size_t>(width)));
  for (int r = 0; r < height && cup; ++r) {
    for (int c = 0; c < width; ++c) {
      caps.cup[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] =
          shorten(tiparm(cup->c_str(), r, c));
    }
  }
  // One more than the larger side, so that the count itself is the index: 25 by 80 gives 81 slots,
  // the last for 80.
  const int n = (height > width ? height : width) + 1;
  for (const char* name : {"cud", "cuu", "cuf", "cub", "ech", "rep", "hpa", "vpa"}) {
    const Maybe s = stringCap(name);
    const bool fromZero = std::strcmp(name, "hpa") == 0 || std::strcmp(name, "vpa") == 0;
    const bool isRep = std::strcmp(name, "rep") == 0;
    std::vector<Maybe>& list = caps.counted[name];
    list.assign(static_cast<std::size_t>(n), std::nullopt);
    // hpa and vpa take 0-based positions, so 0 is a real argument for them; the others take a
    // count.
    for (int i = fromZero ? 0 : 1; i < n && s; ++i) {
      list[static_cast<std::size_t>(i)] =
          shorten(isRep ? tiparm(s->c_str(), 'x', i) : tiparm(s->c_str(), i));
    }
  }
  del_curterm(cur_term);
  return true;
}

}  // namespace wire

// The terminal's moves, erases and modes as its terminfo entry spells them,
// for the cheapest painting (floor.hpp). Read with ncurses' own reader: the
// bench asks the library that defines terminfo, not the program's reader.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace wire {

using Maybe = std::optional<std::string>;  // nullopt: the entry lacks it

struct Caps {
  bool bce = false;
  bool am = false;
  bool xenl = false;
  int it = -1;  // tab stops every `it` columns
  // cr cud1 cuu1 cuf1 cub1 home el clear civis cnorm ht
  std::map<std::string, Maybe> fixed;
  std::vector<std::vector<Maybe>> cup;  // [row][column], 0-based
  // cud cuu cuf cub ech rep by count (index 0 unset), hpa by column, vpa
  // by row; rep repeats the letter x, for the caller to replace
  std::map<std::string, std::vector<Maybe>> counted;
};

// false: no terminfo entry for the name.
bool loadCaps(const std::string& term, int height, int width, Caps& caps);

// One control sequence with its parameters 1 left out where ECMA-48 makes 1
// the default (CUP, CUU, CUD, CUF, CUB, ECH, CHA, HPA, VPA, REP): ESC[1;1H
// is ESC[H, ESC[5;1H is ESC[5H; a prefix such as rep's letter is kept.
std::string shorten(const std::string& s);

}  // namespace wire

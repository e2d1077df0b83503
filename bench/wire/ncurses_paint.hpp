// What ncurses sends to draw a sequence of screens: a child on a
// pseudo-terminal of the given type writes each whole screen into stdscr,
// places the cursor and calls refresh(), so that ncurses' own optimiser
// decides what goes on the wire; endwin() ends it.
#pragma once

#include <string>
#include <vector>

#include "wire/screens.hpp"

namespace wire {

struct Painted {
  std::string init;                 // newterm and the modes
  std::vector<std::string> frames;  // one refresh per screen
  std::string exit;                 // endwin
};

// false, with the reason in `error`, where ncurses could not draw them.
bool paintWithNcurses(const std::string& term, const std::vector<Screen>& screens, Painted& out,
                      std::string& error);

}  // namespace wire

// The one unit that owns the file descriptors, the terminal modes and the
// signals. It runs the program on whatever it finds: a terminal on both
// sides, a file or pipe on either, or no terminal at all, and gives the
// terminal back as it found it on every way out.
#pragma once

#include <functional>
#include <string_view>

#include "legwise/console/console.hpp"

namespace legwise {

struct RunOptions {
  // stdout takes the program's text stream instead of the last screen.
  bool results = false;
};

// The program's own text output, which the host puts where it belongs:
// to stdout as it comes, or, where stdout is the terminal drawn on, after
// the terminal is given back.
using TextOut = std::function<void(std::string_view)>;

// Whether TERM names a dumb terminal, which cannot be drawn on.
bool dumbTerminal();

// Runs the program on the process's standard input and output and returns
// the exit status.
int runInTerminal(const std::function<void(Console&, const TextOut&)>& program,
                  RunOptions options = {});

}  // namespace legwise

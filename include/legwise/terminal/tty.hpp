// The one unit that owns the file descriptors, the terminal modes and the
// signals. It runs the program on whatever it finds: a terminal on both
// sides, a file or pipe on either, or no terminal at all, and gives the
// terminal back as it found it on every way out.
#pragma once

#include <functional>

#include "legwise/console/console.hpp"

namespace legwise {

// Runs the program on the process's standard input and output and returns
// the exit status.
int runInTerminal(const std::function<void(Console&)>& program);

}  // namespace legwise

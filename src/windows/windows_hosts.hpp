// The Windows hosts, each set up as it is made: the console host, which
// draws the form, and the plain line host.
#pragma once

#include <memory>

#include "legwise/console/run.hpp"

namespace legwise {

// `echoes`: stdin is the console, which shows the line as it is typed;
// else the keys are a file's. `inClosed`: there is no standard input.
std::unique_ptr<RunHost> makeWindowsPlainHost(bool echoes, bool inClosed);

}  // namespace legwise

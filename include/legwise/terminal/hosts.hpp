// The POSIX hosts of the program, each set up as it is made and given back
// as the run finishes (and when it is destroyed): the terminal host, which
// draws the form on whatever the wiring plan found (a terminal on both
// sides, a file or pipe on either, or no terminal at all), and the plain
// line host, for screen readers and dumb terminals.
#pragma once

#include <memory>

#include "legwise/console/run.hpp"
#include "legwise/hosts/wiring.hpp"

namespace legwise {

// `results`: stdout takes the program's text stream instead of the last
// screen.
std::unique_ptr<RunHost> makeTerminalHost(const Wiring& wiring, bool results);
// Answers are read a line at a time with the terminal's own line editing
// (or from the key file), and the transcript of the screen is written
// before every wait. `inClosed`: standard input was closed.
std::unique_ptr<RunHost> makePlainHost(bool inClosed);

// Whether TERM names a dumb terminal, which cannot be drawn on.
bool dumbTerminal();

// The plan for this process. First, a closed standard descriptor is opened
// on /dev/null for reading (an output whose writes fail, as the closed
// one's would; an input the plan names closed, whose reads are told as
// failing): else a pipe the program makes could take its number, and the
// program would read its own signals as keys.
Wiring processWiring(bool plainAsked, bool results);

// The host the plan names.
std::unique_ptr<RunHost> makeHost(const Wiring& wiring, bool results);

}  // namespace legwise

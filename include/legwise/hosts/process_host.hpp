// The host that this process runs the program on, as its platform's host
// library finds it: what standard input and output are (a terminal or a
// console, a file, a pipe) and the options. Each platform's host library
// defines it; the program links one.
#pragma once

#include <memory>

#include "legwise/console/run.hpp"
#include "legwise/screen/cp437.hpp"

namespace legwise {

std::unique_ptr<RunHost> hostForThisProcess(bool plainAsked, bool results);

// The character set that stderr's reader is taken to show: what a message
// may hold as itself (legwise/console/quoting.hpp). Reads the locale where
// the platform has one.
Charset stderrCharset();

// Standard output as the program writes it everywhere: bytes as they are,
// lines ending in LF (Windows' text mode would add CRs). Called first.
void prepareStandardStreams();

}  // namespace legwise

// The whole calculator as one program for a host to run: the cycles until
// the answer N and, in the second form, the results stream on the
// program's text output. Two functions, so that a host without the stream
// (the web page) links none of it.
#pragma once

#include "legwise/console/quoting.hpp"
#include "legwise/console/run.hpp"

namespace legwise {

Program calculatorProgram();
// The refused answers told on stderr are quoted in the set that
// `stderrCharset` gives (legwise/console/quoting.hpp; none: plain ASCII).
Program calculatorProgramWithResults(CharsetGetter stderrCharset = nullptr);

}  // namespace legwise

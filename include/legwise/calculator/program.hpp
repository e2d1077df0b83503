// The whole calculator as one program for a host to run: the cycles until
// the answer N and, in the second form, the results stream on the
// program's text output. Two functions, so that a host without the stream
// (the web page) links none of it.
#pragma once

#include "legwise/console/run.hpp"

namespace legwise {

Program calculatorProgram();
Program calculatorProgramWithResults();

}  // namespace legwise

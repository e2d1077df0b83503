// One flight given on the command line, START_TIME START_ZONE DAY END_TIME
// END_ZONE (legwise2 10:30p EST 2 6:15a PST): the answers typed into the
// calculator's own form in its order, on a host of their own, and the
// result taken from the screen the form shows, in the form's words. Any
// answer that the form would not take, a time of no shape given below, a
// day that is not a whole number from 1 to 365, and a missing or extra
// argument are usage errors naming the argument and what it takes. An end
// that is not later than the start is a failure: no duration.
//
// A time is H:MM with a or p (am, pm, either case), an hour alone with a or
// p (10p is 10:00p), or H:MM on the 24-hour clock (22:30 is 10:30p, 0:15 is
// 12:15a); blanks and tabs around any argument are trimmed.
#pragma once

#include <string>
#include <vector>

#include "legwise/console/quoting.hpp"

namespace legwise {

struct FlightRun {
  int status = 0;  // 0; 1 for no duration (an end not later than the start); 2 for a usage error
  std::string output;  // for stdout: the result, or with --results the stream
  std::string error;   // for a usage error: what was wrong, without the program's name
  std::string failed;  // for status 1: why there is no duration, without the program's name
};

// The arguments in the messages are quoted for stderr in the set that
// `charset` gives (legwise/console/quoting.hpp).
FlightRun runFlight(const std::vector<std::string>& operands, bool results, CharsetGetter charset);

}  // namespace legwise

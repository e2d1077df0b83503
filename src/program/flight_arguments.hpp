// One flight given on the command line, START_TIME START_ZONE DAY END_TIME
// END_ZONE (legwise2 10:30p EST 2 6:15a PST): the answers typed into the
// calculator's own form in its order, on a host of their own, and the
// result taken from the screen the form shows, in the form's words. Any
// answer that the form would not take, a time that is not H:MM with a or p,
// and a missing or extra argument are usage errors naming the argument.
#pragma once

#include <string>
#include <vector>

namespace legwise {

struct FlightRun {
  int status = 0;      // 0, or 2 for a usage error
  std::string output;  // for stdout: the result, or with --results the stream
  std::string error;   // for a usage error: what was wrong, without the program's name
};

FlightRun runFlight(const std::vector<std::string>& operands, bool results);

}  // namespace legwise

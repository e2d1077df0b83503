// The run of the program on a host; see the header.
#include "legwise/console/run.hpp"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

namespace legwise {

namespace {
constexpr int kSoftwareError = 70;  // sysexits' EX_SOFTWARE

// "legwise2: what" on stderr, as one write.
void tell(std::string_view what) {
  std::string line = "legwise2: ";
  line += what;
  line += '\n';
  std::fputs(line.c_str(), stderr);
}
}  // namespace

RunOutcome runOn(RunHost& host, const Program& program) {
  Console console(host);
  console.setUnseen(host.unseen());
  const TextOut out = [&host](std::string_view bytes) { host.text(bytes); };
  // The outcome is made at the end, from the last screen: a blank screen
  // made first and then overwritten cost 12,000 instructions of every run.
  struct {
    int status = 0;
    bool ended = false;
  } outcome;
  std::string failure;
  bool endedEarly = false;
  try {
    program(console, out);
    outcome.ended = console.closed();
  } catch (const ProgramExit& e) {
    outcome.ended = true;
    outcome.status = e.status;
    endedEarly = e.inputEnded;
    if (e.told != nullptr) failure = e.told;
  } catch (const std::exception& e) {
    failure = e.what();
    outcome.status = kSoftwareError;
  }
  const int writeError = host.finish(console.screen(), outcome.status);
  if (writeError != 0) {
    tell(std::string("write error: ") + std::strerror(writeError));
    if (outcome.status == 0) outcome.status = 1;
  }
  if (!failure.empty()) tell(failure);
  if (endedEarly && !host.lastScreenSeen()) {
    tell("Input past end of file");
  }
  return RunOutcome{outcome.status, outcome.ended, console.screen()};
}

}  // namespace legwise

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

struct RunEnd {
  int status = 0;
  bool ended = false;
};

// The program run on the console, the host finished: the status, and
// whether the program ended.
RunEnd runConsole(Console& console, RunHost& host, const Program& program) {
  console.setUnseen(host.unseen());
  const TextOut out = [&host](std::string_view bytes) { host.text(bytes); };
  RunEnd end;
  std::string failure;
  bool endedEarly = false;
  try {
    program(console, out);
    end.ended = console.closed();
  } catch (const ProgramExit& e) {
    end.ended = true;
    end.status = e.status;
    endedEarly = e.inputEnded;
    if (e.told != nullptr) failure = e.told;
  } catch (const std::exception& e) {
    failure = e.what();
    end.status = kSoftwareError;
  }
  const int writeError = host.finish(console.screen(), end.status);
  if (writeError != 0) {
    tell(std::string("write error: ") + std::strerror(writeError));
    if (end.status == 0) end.status = 1;
  }
  if (!failure.empty()) tell(failure);
  if (endedEarly && !host.lastScreenSeen()) {
    tell("Input past end of file");
  }
  return end;
}

}  // namespace

// The outcome is made at the end, from the last screen, rather than a
// blank screen made first and then overwritten.
RunOutcome runOn(RunHost& host, const Program& program) {
  Console console(host);
  const RunEnd end = runConsole(console, host, program);
  return RunOutcome{end.status, end.ended, console.screen()};
}

int runOnForStatus(RunHost& host, const Program& program) {
  Console console(host);
  return runConsole(console, host, program).status;
}

}  // namespace legwise

// The run of the program on a host; see the header.
#include "legwise/console/run.hpp"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "legwise/console/stderr_lines.hpp"

namespace legwise {

namespace {
constexpr int kSoftwareError = 70;  // sysexits' EX_SOFTWARE

struct RunEnd {
  int status = 0;
  bool ended = false;
};

// Keys that ended in the middle of the form: the line they would have
// held, and the question that was waiting, in the form's words.
std::string earlyEnd(const ProgramExit& e) {
  std::string what;
  if (e.line > 0) what = "line " + std::to_string(e.line) + ": ";
  what += "Input past end of file";
  if (!e.asking.label.empty()) {
    what += " at \"";
    if (!e.asking.form.empty()) what.append(e.asking.form).append(", ");
    what.append(e.asking.label).append("?\"");
  }
  return what;
}

// The program run on the console, the host finished: the status, and
// whether the program ended.
RunEnd runConsole(Console& console, RunHost& host, const Program& program) {
  console.setUnseen(host.unseen());
  StderrLines told;
  if (host.holdsStderr()) told.hold();
  console.tellOn(&told);
  const TextOut out = [&host](std::string_view bytes) { host.text(bytes); };
  RunEnd end;
  std::string failure;
  try {
    program(console, out);
    end.ended = console.closed();
  } catch (const ProgramExit& e) {
    end.ended = true;
    end.status = e.status;
    if (e.told != nullptr) failure = e.told;
    if (e.inputError != 0) {
      host.inputRefused();
      failure = std::string("standard input: ") + std::strerror(e.inputError);
    } else if (e.inputEnded && host.tellsEarlyEnd()) {
      failure = earlyEnd(e);
    }
  } catch (const std::exception& e) {
    failure = e.what();
    end.status = kSoftwareError;
  }
  const int writeError = host.finish(console.screen(), end.status);
  console.tellOn(nullptr);
  // The terminal or console is given back: what waited is written now.
  told.release();
  if (writeError != 0) {
    told.tell(std::string("write error: ") + std::strerror(writeError));
    if (end.status == 0) end.status = 1;
  }
  if (!failure.empty()) told.tell(failure);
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

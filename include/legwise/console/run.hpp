// One run of the program on a host, the same for every host (the terminal,
// plain lines, the web page, the tests' scripts): the console made on the
// host, the program run, its end (endProgram's status, an error that
// escaped it) and the host's failed writes turned into the exit status and
// a message on stderr, and the host finished on every way out. Every line
// the run tells on stderr goes through one StderrLines (stderr_lines.hpp).
#pragma once

#include <functional>
#include <string_view>

#include "legwise/console/console.hpp"
#include "legwise/screen/screen.hpp"

namespace legwise {

// The program's own text output (the results stream), which the host puts
// where it belongs.
using TextOut = std::function<void(std::string_view)>;
using Program = std::function<void(Console&, const TextOut&)>;

// The console's host for a whole run: its keys and frames, and the run's
// text and end.
class RunHost : public ConsoleHost {
 public:
  // Nothing of the screen will ever be shown: the console need not write
  // its cells.
  virtual bool unseen() const { return false; }
  // The program's text stream.
  virtual void text(std::string_view bytes) { (void)bytes; }
  // The run is over with this status: the last screen shown, the text
  // written, whatever the host took given back. Returns the errno of the
  // first write that failed during the run, 0 for none.
  virtual int finish(const Screen& last, int status) {
    (void)last;
    (void)status;
    return 0;
  }
  // Whether keys that end in the middle of the form are told on stderr:
  // where they are someone's file or typing, not the program's own.
  virtual bool tellsEarlyEnd() const { return false; }
  // Whether stderr's lines wait for the end: the form stands on the
  // terminal or console that shows them.
  virtual bool holdsStderr() const { return false; }
  // The keys could not be read: finish writes nothing on stdout.
  virtual void inputRefused() {}
};

struct RunOutcome {
  int status = 0;
  bool ended = false;  // the program ended (not an error that escaped it)
  Screen last;
};

// Exit statuses: 0 for the answer N and after a break, 1 when the input
// ended inside a read or output could not be written, 70 for an error
// inside the program.
RunOutcome runOn(RunHost& host, const Program& program);
// The same run for its status alone: no copy of the last screen (8 KB of
// stack, two pages a run from a file would touch for nothing).
int runOnForStatus(RunHost& host, const Program& program);

}  // namespace legwise

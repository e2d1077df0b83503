// The POSIX hosts' signals. They reach the wait for a key through one
// self-pipe, which every host shares: a break (SIGINT), a resize (SIGWINCH)
// and a continue (SIGCONT, and the end of a stop) each write a byte to it.
// The fatal ones (every signal whose default action ends the process) give
// the terminal back in their handler and then die by the same signal; the
// stop (SIGTSTP) gives it back and stops in its handler. A signal that was
// ignored when the program started (nohup, a shell's trap) stays ignored.
#pragma once

namespace legwise::signals {

// The pipe's read end, or -1 where it could not be made (told on stderr).
int openPipe();
void closePipe();

struct Pending {
  bool brk = false;     // Ctrl+C came
  bool retake = false;  // the terminal was resized or the program continued
};
// What the pipe holds, all of it read.
Pending drain();

// Ctrl+C as a break at the wait (where SIGINT is not ignored: a caller
// that ignores it, as nohup or a script's background job does, keeps it so).
void catchBreak();
// The signals of a host that draws on a terminal: fatal ones, the stop and
// continue, the resize.
void catchTerminalSignals();
// Whether the stop was ignored when the program started: a shell without
// job control ignores the stop signals for its children. Asked before
// catchTerminalSignals installs its own handler.
bool suspendIgnored();
// Whether a stop can happen now: not where it was ignored, nor in an
// orphaned process group (a session leader's: ssh host legwise2, xterm -e),
// which is never stopped, nor resumed.
bool suspendWorks(bool ignoredAtStart);

}  // namespace legwise::signals

// The signals and their one self-pipe; see the header.
#include "signals.hpp"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>

#include "legwise/console/stderr_lines.hpp"
#include "modes.hpp"
#include "system_calls.hpp"

namespace legwise::signals {

namespace {

int gPipe[2] = {-1, -1};
int gPipeWrite = -1;  // read by the handlers

constexpr char kBreak = 'i';
constexpr char kResize = 'w';
constexpr char kContinue = 'c';

void wake(char why) {
  // A full pipe already holds a wake-up.
  if (gPipeWrite >= 0) sys::writeAll(gPipeWrite, &why, 1, 0);
}

// A held line of stderr's, written as the run dies: waited for no longer
// than a terminal that has stopped taking output is for its modes.
constexpr int kDyingWaitMs = 250;
void writeHeldLine(const char* bytes, std::size_t size) {
  sys::writeAll(STDERR_FILENO, bytes, size, kDyingWaitMs);
}

// A crash, whose state may be anything: only the terminal is put back.
bool crashed(int sig) {
  return sig == SIGSEGV || sig == SIGBUS || sig == SIGILL || sig == SIGFPE || sig == SIGABRT ||
         sig == SIGTRAP || sig == SIGSYS;
}

// The terminal put back, then the lines of stderr that waited for it, then
// the signal's own end.
void onFatal(int sig) {
  modes::giveBackFromHandler(true);
  if (!crashed(sig)) {
    const int flags = sys::setNonBlocking(STDERR_FILENO, true);
    legwise::StderrLines::writeHeldFromHandler(writeHeldLine);
    sys::setFileFlags(STDERR_FILENO, flags);
  }
  sys::defaultAction(sig);
  sys::raiseSignal(sig);
}

// Ctrl+Z: the terminal is given back and the process stops right here, in
// the handler, so a shell that resumes it at once finds it already stopped.
// Once continued, the wait is asked to take the terminal again.
void onSuspend(int) {
  const int saved = errno;
  // Keys typed after the suspend key are thrown away, as the terminal's own
  // suspend key would, unless the user's modes keep them (NOFLSH).
  if (modes::suspendDiscardsInput()) modes::flushTyped();
  modes::giveBackFromHandler(false);
  sys::defaultAction(SIGTSTP);
  sys::unblock(SIGTSTP);
  sys::raiseSignal(SIGTSTP);
  sys::handle(SIGTSTP, onSuspend);
  wake(kContinue);
  errno = saved;
}

void onWake(int sig) {
  const int saved = errno;
  wake(sig == SIGINT ? kBreak : sig == SIGWINCH ? kResize : kContinue);
  errno = saved;
}

// A parent may leave any signal blocked at exec: the ones handled here are
// let through.
void install(int sig, void (*handler)(int)) {
  if (!sys::handle(sig, handler)) sys::report("sigaction");
  if (handler != SIG_IGN) sys::unblock(sig);
}

void installUnlessIgnored(int sig, void (*handler)(int)) {
  if (!sys::ignored(sig)) install(sig, handler);
}

// Every signal whose default action ends the process, but SIGINT (a break);
// and the real-time signals, added where they are installed. SIGPIPE too:
// a reader that goes away (| head -1) ends the program as it ends cat, by
// the signal, with the terminal given back first.
constexpr int kFatalSignals[] = {
    SIGHUP,    SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV, SIGUSR2,
    SIGPIPE,   SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

}  // namespace

int openPipe() {
  if (gPipe[0] >= 0) return gPipe[0];
  if (!sys::makePipe(gPipe)) {
    sys::report("pipe");
    gPipe[0] = gPipe[1] = -1;
    return -1;
  }
  gPipeWrite = gPipe[1];
  return gPipe[0];
}

void closePipe() {
  if (gPipe[0] < 0) return;
  gPipeWrite = -1;
  sys::closeFile(gPipe[0]);
  sys::closeFile(gPipe[1]);
  gPipe[0] = gPipe[1] = -1;
}

Pending drain() {
  Pending pending;
  if (gPipe[0] < 0) return pending;
  char buf[64];
  ssize_t n = 0;
  while ((n = sys::readSome(gPipe[0], buf, sizeof buf)) > 0) {
    for (ssize_t i = 0; i < n; ++i) {
      pending.brk = pending.brk || buf[i] == kBreak;
      pending.retake = pending.retake || buf[i] == kResize || buf[i] == kContinue;
    }
  }
  return pending;
}

void catchBreak() {
  installUnlessIgnored(SIGINT, onWake);
}

void catchTerminalSignals() {
  for (int sig : kFatalSignals) installUnlessIgnored(sig, onFatal);
  int first = 0;
  int last = -1;
  sys::realTimeSignals(first, last);
  for (int sig = first; sig <= last; ++sig) installUnlessIgnored(sig, onFatal);
  installUnlessIgnored(SIGWINCH, onWake);
  installUnlessIgnored(SIGTSTP, onSuspend);
  installUnlessIgnored(SIGCONT, onWake);
}

bool suspendIgnored() {
  return sys::ignored(SIGTSTP);
}

bool suspendWorks(bool ignoredAtStart) {
  return !ignoredAtStart && !sys::processGroupOrphaned();
}

}  // namespace legwise::signals

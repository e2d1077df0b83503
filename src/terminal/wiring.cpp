// The plan of descriptors; see the header.
#include "legwise/terminal/wiring.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "legwise/program/process_host.hpp"
#include "legwise/terminal/hosts.hpp"
#include "system_calls.hpp"

namespace legwise {

Wiring planWiring(Stream in, Stream out, bool dumb, bool plainAsked, bool results) {
  Wiring w;
  const bool inTerminal = in == Stream::Terminal;
  const bool outTerminal = out == Stream::Terminal;
  // A dumb terminal forces the plain host only if input or output is that terminal; with both
  // redirected, TERM has no say and planning goes on.
  if (plainAsked || (dumb && (inTerminal || outTerminal))) {
    w.host = Wiring::Host::Plain;
    return w;
  }
  const bool inTty = !dumb && inTerminal;
  const bool outTty = !dumb && outTerminal;
  // Input at a terminal with output piped, for example, gives Tty, keys from the terminal and,
  // unless results is set, the last screen to stdout.
  w.draw = outTty ? Wiring::Draw::Stdout : inTty ? Wiring::Draw::Tty : Wiring::Draw::None;
  w.keysFromTerminal = inTty;
  w.lastScreenToStdout = !outTty && !results;
  return w;
}

// An unset TERM does not count as dumb.
bool dumbTerminal() {
  const char* term = std::getenv("TERM");
  return term != nullptr && std::strcmp(term, "dumb") == 0;
}

namespace {
Stream streamOf(int fd) {
  if (sys::isTerminal(fd)) return Stream::Terminal;
  return sys::isPipe(fd) ? Stream::Pipe : Stream::File;
}
}  // namespace

Wiring processWiring(bool plainAsked, bool results) {
  // One poll asks after all three (a closed one answers POLLNVAL).
  struct pollfd standard[3] = {{STDIN_FILENO, 0, 0}, {STDOUT_FILENO, 0, 0}, {STDERR_FILENO, 0, 0}};
  // No events are requested, since poll reports POLLNVAL regardless.
  if (sys::pollFor(standard, 3, 0) > 0) {
    for (const struct pollfd& p : standard) {
      // Opening takes the lowest free descriptor, so going up from 0 puts /dev/null in each closed
      // slot.
      if ((p.revents & POLLNVAL) != 0) sys::openFile("/dev/null", O_RDWR);
    }
  }
  // Classified only after the gaps are filled: a descriptor that was closed now counts as File.
  return planWiring(streamOf(STDIN_FILENO), streamOf(STDOUT_FILENO), dumbTerminal(), plainAsked,
                    results);
}

// POSIX streams are bytes already.
void prepareStandardStreams() {}

std::unique_ptr<RunHost> hostForThisProcess(bool plainAsked, bool results) {
  return makeHost(processWiring(plainAsked, results), results);
}

}  // namespace legwise

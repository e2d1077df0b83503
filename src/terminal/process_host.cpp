// The host of this process on POSIX: the facts of its standard descriptors
// put to the wiring plan.

#include "legwise/hosts/process_host.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "legwise/terminal/hosts.hpp"
#include "system_calls.hpp"

namespace legwise {

bool dumbTerminal() {
  const char* term = std::getenv("TERM");
  return term != nullptr && std::strcmp(term, "dumb") == 0;
}

namespace {
Stream streamOfDescriptor(int fd) {
  return streamOf(sys::isTerminal(fd), sys::isPipe(fd));
}
}  // namespace

Wiring processWiring(bool plainAsked, bool results) {
  // One poll asks after all three (a closed one answers POLLNVAL).
  struct pollfd standard[3] = {{STDIN_FILENO, 0, 0}, {STDOUT_FILENO, 0, 0}, {STDERR_FILENO, 0, 0}};
  bool inClosed = false;
  if (sys::pollFor(standard, 3, 0) > 0) {
    for (const struct pollfd& p : standard) {
      // Read-only: an output every write to which fails as the closed
      // one's would, to be told at the end; the input is known closed.
      if ((p.revents & POLLNVAL) != 0) sys::openFile("/dev/null", O_RDONLY);
    }
    inClosed = (standard[0].revents & POLLNVAL) != 0;
  }
  return planWiring(inClosed ? Stream::Closed : streamOfDescriptor(STDIN_FILENO),
                    streamOfDescriptor(STDOUT_FILENO), dumbTerminal(), plainAsked, results);
}

Charset stderrCharset() {
  return sys::localeCharset();
}

// POSIX streams are bytes already.
void prepareStandardStreams() {}

std::unique_ptr<RunHost> hostForThisProcess(bool plainAsked, bool results) {
  return makeHost(processWiring(plainAsked, results), results);
}

}  // namespace legwise

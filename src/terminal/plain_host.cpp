// The POSIX plain line host: the plain lines on standard input and output.
// It changes no terminal mode; Ctrl+C reaches it as SIGINT through the
// signal pipe and is a break at the wait.
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "legwise/plain/plain_lines.hpp"
#include "legwise/terminal/hosts.hpp"
#include "signals.hpp"
#include "system_calls.hpp"

namespace legwise {

namespace {

// Waits on standard input and the signal pipe together, so that a Ctrl+C ends a wait for input
// without a byte having to arrive.
class PlainHost : public PlainLines {
 public:
  PlainHost(Charset charset, bool echoes, bool keysFromFile, bool inClosed)
      : PlainLines(charset, echoes, keysFromFile), inClosed_(inClosed) {
    // The pipe comes first: a break caught before it exists would have nowhere to be written and
    // would be lost.
    signalFd_ = signals::openPipe();
    signals::catchBreak();
  }
  ~PlainHost() override { signals::closePipe(); }
  PlainHost(const PlainHost&) = delete;
  PlainHost& operator=(const PlainHost&) = delete;

 private:
  BlockRead readInput(char* buffer, std::size_t room) override {
    // processWiring may have put /dev/null on the closed descriptor, where a read would look like
    // a plain end of input.
    if (inClosed_) return {BlockRead::Outcome::Failed, EBADF};
    for (;;) {
      struct pollfd p[2] = {{STDIN_FILENO, POLLIN, 0}, {signalFd_, POLLIN, 0}};
      if (sys::pollFor(p, 2, -1) < 0) {
        return {BlockRead::Outcome::Failed, static_cast<std::size_t>(errno)};
      }
      // Looked at before the input, so a break wins over bytes that are ready too; those stay
      // unread.
      if ((p[1].revents & POLLIN) != 0 && signals::drain().brk) {
        return {BlockRead::Outcome::Break, 0};
      }
      // Hang-ups and errors go on to the read, which tells an end from a failure; an interrupted
      // poll leaves both revents 0 and waits again.
      if ((p[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) == 0) continue;
      const ssize_t n = sys::readSome(STDIN_FILENO, buffer, room);
      if (n > 0) return {BlockRead::Outcome::Bytes, static_cast<std::size_t>(n)};
      if (n < 0 && errno == EAGAIN) continue;
      if (n < 0) return {BlockRead::Outcome::Failed, static_cast<std::size_t>(errno)};
      return {BlockRead::Outcome::Ended, 0};
    }
  }
  int write(std::string_view bytes) override {
    return sys::writeAll(STDOUT_FILENO, bytes.data(), bytes.size()) ? 0 : errno;
  }

  bool inClosed_;
  int signalFd_ = -1;
};

}  // namespace

std::unique_ptr<RunHost> makePlainHost(bool inClosed) {
  const Charset charset = sys::localeCharset();
  struct termios modes {};
  // Input that is no terminal counts as a file of keys, without echo.
  const bool terminal = sys::getModes(STDIN_FILENO, modes);
  const bool echoes = terminal && (modes.c_lflag & ECHO) != 0;
  return std::make_unique<PlainHost>(charset, echoes, !terminal, inClosed);
}

}  // namespace legwise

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

class PlainHost : public PlainLines {
 public:
  PlainHost(Charset charset, bool echoes) : PlainLines(charset, echoes) {
    signalFd_ = signals::openPipe();
    signals::catchBreak();
  }
  ~PlainHost() override { signals::closePipe(); }
  PlainHost(const PlainHost&) = delete;
  PlainHost& operator=(const PlainHost&) = delete;

 private:
  Input readInput(std::string& bytes) override {
    for (;;) {
      struct pollfd p[2] = {{STDIN_FILENO, POLLIN, 0}, {signalFd_, POLLIN, 0}};
      if (sys::pollFor(p, 2, -1) < 0) return Input::Ended;
      if ((p[1].revents & POLLIN) != 0 && signals::drain().brk) return Input::Break;
      if ((p[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) == 0) continue;
      char buf[4096];
      const ssize_t n = sys::readSome(STDIN_FILENO, buf, sizeof buf);
      if (n > 0) {
        bytes.append(buf, static_cast<std::size_t>(n));
        return Input::Bytes;
      }
      if (n < 0 && errno == EAGAIN) continue;
      return Input::Ended;
    }
  }
  int write(std::string_view bytes) override {
    return sys::writeAll(STDOUT_FILENO, bytes.data(), bytes.size()) ? 0 : errno;
  }

  int signalFd_ = -1;
};

}  // namespace

std::unique_ptr<RunHost> makePlainHost() {
  const Charset charset = sys::localeCharset();
  struct termios modes {};
  const bool echoes = sys::getModes(STDIN_FILENO, modes) && (modes.c_lflag & ECHO) != 0;
  return std::make_unique<PlainHost>(charset, echoes);
}

}  // namespace legwise

// The system calls of the terminal unit, each in one place; see the header.
#include "system_calls.hpp"

#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>

namespace legwise::sys {

bool writeAll(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(fd, data, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    length -= static_cast<std::size_t>(n);
  }
  return true;
}

ssize_t readSome(int fd, char* data, std::size_t length) {
  for (;;) {
    const ssize_t n = ::read(fd, data, length);
    if (n >= 0 || errno != EINTR) return n;
  }
}

int pollFor(struct pollfd* fds, nfds_t count, int timeoutMs) {
  const int ready = ::poll(fds, count, timeoutMs);
  if (ready < 0 && errno == EINTR) {
    for (nfds_t i = 0; i < count; ++i) fds[i].revents = 0;
    return 0;
  }
  return ready;
}

bool getModes(int fd, struct termios& modes) {
  for (;;) {
    if (::tcgetattr(fd, &modes) == 0) return true;
    if (errno != EINTR) return false;
  }
}

bool setModes(int fd, const struct termios& modes) {
  for (;;) {
    if (::tcsetattr(fd, TCSADRAIN, &modes) == 0) return true;
    if (errno != EINTR) return false;
  }
}

bool flushInput(int fd) {
  return ::tcflush(fd, TCIFLUSH) == 0;
}

// SIGTTOU stays blocked inside every handler: a handler that gives the
// terminal back may already have lost the foreground to the shell, and a
// blocked SIGTTOU lets its tcsetattr through instead of stopping the process.
bool handle(int sig, void (*handler)(int)) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sigaddset(&sa.sa_mask, SIGTTOU);
  sa.sa_flags = SA_RESTART;
  return ::sigaction(sig, &sa, nullptr) == 0;
}

void defaultAction(int sig) {
  struct sigaction sa {};
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  ::sigaction(sig, &sa, nullptr);
}

void report(const char* what) {
  std::fprintf(stderr, "legwise2: %s: %s\n", what, std::strerror(errno));
}

bool reportWriteError(int error) {
  if (error == 0) return true;
  std::fprintf(stderr, "legwise2: write error: %s\n", std::strerror(error));
  return false;
}

bool utf8Locale() {
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

}  // namespace legwise::sys

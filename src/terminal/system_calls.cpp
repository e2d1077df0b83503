// The system calls of the POSIX hosts, each in one place; see the header.
#include "system_calls.hpp"

#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace legwise::sys {

// The deadline is fixed before the first write, so partial writes and repeated waits share one
// budget of waitMs instead of each starting it anew.
bool writeAll(int fd, const char* data, std::size_t length, int waitMs) {
  const long long deadline = waitMs > 0 ? nowMs() + waitMs : 0;
  while (length > 0) {
    const ssize_t n = ::write(fd, data, length);
    if (n >= 0) {
      data += n;
      length -= static_cast<std::size_t>(n);
      continue;
    }
    if (errno == EINTR) continue;
    if ((errno != EAGAIN && errno != EWOULDBLOCK) || waitMs == 0) return false;
    const long long left = waitMs < 0 ? -1 : deadline - nowMs();
    // Time is up: errno still holds the EAGAIN of the failed write for the caller.
    if (waitMs > 0 && left <= 0) return false;
    struct pollfd p {
      fd, POLLOUT, 0
    };
    if (::poll(&p, 1, static_cast<int>(left)) < 0 && errno != EINTR) return false;
    errno = EAGAIN;
  }
  return true;
}

ssize_t readSome(int fd, char* data, std::size_t length) {
  for (;;) {
    const ssize_t n = ::read(fd, data, length);
    if (n >= 0 || errno != EINTR) return n;
  }
}

// Returned by reference, so an assignment through it swaps the poll for later pollFor calls;
// writeAll calls ::poll itself and is not affected.
PollFunction& pollFunction() {
  static PollFunction function = ::poll;
  return function;
}

int pollFor(struct pollfd* fds, nfds_t count, int timeoutMs) {
  const int ready = pollFunction()(fds, count, timeoutMs);
  if (ready < 0 && errno == EINTR) {
    // An interrupted poll need not have written revents, and callers such as readBlock test them
    // even after a 0, so they are cleared.
    for (nfds_t i = 0; i < count; ++i) fds[i].revents = 0;
    return 0;
  }
  return ready;
}

// Counts whatever poll reports, a hang-up or error too, so true can also mean that the next read
// ends at once.
bool readyNow(int fd) {
  struct pollfd p {
    fd, POLLIN, 0
  };
  return pollFor(&p, 1, 0) > 0;
}

long long nowMs() {
  struct timespec t {};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  // Widened before the multiplication, so a narrow time_t cannot overflow; 5 s and 250999999 ns
  // give 5250.
  return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

int setNonBlocking(int fd, bool on) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) return -1;
  ::fcntl(fd, F_SETFL, on ? flags | O_NONBLOCK : flags & ~O_NONBLOCK);
  return flags;
}

// Takes what setNonBlocking returned: after its -1 there is nothing to put back, and the call does
// nothing.
void setFileFlags(int fd, int flags) {
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags);
}

// No mode is passed to open, so flags must not hold O_CREAT.
int openFile(const char* path, int flags) {
  for (;;) {
    const int fd = ::open(path, flags | O_CLOEXEC);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

void closeFile(int fd) {
  ::close(fd);
}

bool isTerminal(int fd) {
  return ::isatty(fd) == 1;
}

// A socket counts as a pipe; a descriptor that fstat refuses does not.
bool isPipe(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
}

bool isRegularFile(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

bool windowSize(int fd, int& columns, int& rows) {
  struct winsize ws {};
  for (;;) {
    if (::ioctl(fd, TIOCGWINSZ, &ws) == 0) break;
    if (errno != EINTR) return false;
  }
  // A terminal may answer with a size of 0; columns and rows then keep the caller's earlier
  // values, as they do on failure.
  if (ws.ws_col == 0 || ws.ws_row == 0) return false;
  columns = ws.ws_col;
  rows = ws.ws_row;
  return true;
}

bool getModes(int fd, struct termios& modes) {
  for (;;) {
    if (::tcgetattr(fd, &modes) == 0) return true;
    if (errno != EINTR) return false;
  }
}

bool setModes(int fd, const struct termios& modes, bool drain) {
  for (;;) {
    if (::tcsetattr(fd, drain ? TCSADRAIN : TCSANOW, &modes) == 0) return true;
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
  // Even with SA_RESTART, poll comes back with EINTR, which is why pollFor handles it.
  sa.sa_flags = SA_RESTART;
  return ::sigaction(sig, &sa, nullptr) == 0;
}

void defaultAction(int sig) {
  struct sigaction sa {};
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  ::sigaction(sig, &sa, nullptr);
}

// With no new action given, sigaction only reads the present one; once handle has replaced it, the
// answer is false.
bool ignored(int sig) {
  struct sigaction old {};
  return ::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN;
}

// A signal is blocked while its own handler runs, so one raised there stays pending until it is
// unblocked.
bool unblock(int sig) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  return ::sigprocmask(SIG_UNBLOCK, &set, nullptr) == 0;
}

// Process 0 means the caller's own group, so this process gets the signal too.
bool signalGroup(int sig) {
  return ::kill(0, sig) == 0;
}

void raiseSignal(int sig) {
  ::raise(sig);
}

void report(const char* what) {
  std::fprintf(stderr, "legwise2: %s: %s\n", what, std::strerror(errno));
}

Charset localeCharset() {
  // Without this call the program stays in the "C" locale, and nl_langinfo would describe that one
  // instead of the user's.
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  if (codeset == nullptr) return Charset::Ascii;
  // Names must match exactly; another spelling or charset falls through to Ascii.
  if (std::strcmp(codeset, "UTF-8") == 0) return Charset::Utf8;
  if (std::strcmp(codeset, "ISO-8859-1") == 0) return Charset::Latin1;
  if (std::strcmp(codeset, "ISO-8859-15") == 0) return Charset::Latin9;
  return Charset::Ascii;
}

}  // namespace legwise::sys

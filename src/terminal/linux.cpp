// The system calls that Linux has beyond POSIX, each with the portable way
// beside it for a system without: a pipe made non-blocking and closed on
// exec in one call, the real-time signals, and a process's parent read
// from /proc. The rest of the terminal host is plain POSIX.
// LEGWISE_PORTABLE builds the portable ways on Linux too, so that they are
// compiled and checked here.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "system_calls.hpp"

namespace legwise::sys {

bool makePipe(int fds[2]) {
#if defined(__linux__) && !defined(LEGWISE_PORTABLE)
  return ::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0;
#else
  if (::pipe(fds) != 0) return false;
  for (int i = 0; i < 2; ++i) {
    const int fdFlags = ::fcntl(fds[i], F_GETFD);
    const int flFlags = ::fcntl(fds[i], F_GETFL);
    if (fdFlags < 0 || flFlags < 0 || ::fcntl(fds[i], F_SETFD, fdFlags | FD_CLOEXEC) != 0 ||
        ::fcntl(fds[i], F_SETFL, flFlags | O_NONBLOCK) != 0) {
      const int saved = errno;
      closeFile(fds[0]);
      closeFile(fds[1]);
      errno = saved;
      return false;
    }
  }
  return true;
#endif
}

void realTimeSignals(int& first, int& last) {
#if defined(SIGRTMIN) && defined(SIGRTMAX)
  first = SIGRTMIN;
  last = SIGRTMAX;
#else
  first = 0;
  last = -1;
#endif
}

namespace {

#if defined(__linux__) && !defined(LEGWISE_PORTABLE)
// The parent of a process, from /proc.
pid_t parentOf(pid_t pid) {
  if (pid == ::getpid()) return ::getppid();
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
  const int fd = openFile(path, O_RDONLY);
  if (fd < 0) return -1;
  char stat[512];
  const ssize_t n = readSome(fd, stat, sizeof stat - 1);
  closeFile(fd);
  if (n <= 0) return -1;
  stat[n] = '\0';
  // "pid (name) state ppid ...": the name may hold anything but its last ')'.
  const char* end = std::strrchr(stat, ')');
  int parent = -1;
  if (end == nullptr || std::sscanf(end + 1, " %*c %d", &parent) != 1) return -1;
  return parent;
}
#else
// Without /proc only this process's own parent can be named.
pid_t parentOf(pid_t pid) {
  return pid == ::getpid() ? ::getppid() : -1;
}
#endif

}  // namespace

bool processGroupOrphaned() {
  const pid_t group = ::getpgrp();
  const pid_t session = ::getsid(0);
  pid_t p = ::getpid();
  // Up the line of parents while they are of this group: the first one
  // outside it says.
  for (int depth = 0; depth < 64; ++depth) {
    const pid_t parent = parentOf(p);
    if (parent < 0) break;
    if (parent == 0) return true;
    const pid_t parentSession = ::getsid(parent);
    // EPERM: another session, which the system will not name.
    if (parentSession < 0) return errno == EPERM;
    if (parentSession != session) return true;
    const pid_t parentGroup = ::getpgid(parent);
    if (parentGroup < 0) return false;
    if (parentGroup != group) return false;
    p = parent;
  }
  // Where the parents cannot be followed further it cannot be told.
  return false;
}

}  // namespace legwise::sys

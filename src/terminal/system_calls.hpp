// The terminal unit's system calls, each wrapped once: interrupted calls are
// retried, and a failure comes back as false (or -1) with errno set, for the
// caller to report. Everything here is async-signal-safe except report().
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <termios.h>

#include <cstddef>

namespace legwise::sys {

// Writes all the bytes; false with errno set when a write fails.
bool writeAll(int fd, const char* data, std::size_t length);
// One read; 0 at the end of the input, -1 with errno set on failure.
ssize_t readSome(int fd, char* data, std::size_t length);
// poll with a timeout in milliseconds (-1: none). Interrupted, it returns 0
// with no descriptor ready: the caller looks at its signal pipe and polls
// again, so no time is spent past the timeout.
int pollFor(struct pollfd* fds, nfds_t count, int timeoutMs);
bool getModes(int fd, struct termios& modes);
bool setModes(int fd, const struct termios& modes);
bool flushInput(int fd);
// Installs the handler with SIGTTOU blocked inside it, restarting calls.
bool handle(int sig, void (*handler)(int));
// Back to the default action, for a handler about to raise its signal again.
void defaultAction(int sig);

// "legwise2: what: reason" on stderr for the errno of a failed call.
void report(const char* what);
// "legwise2: write error: reason" on stderr for the errno of the first
// failed write, 0 for none; whether there was none.
bool reportWriteError(int error);

// Loads the user's locale for the terminal's characters; whether they are
// UTF-8.
bool utf8Locale();

}  // namespace legwise::sys

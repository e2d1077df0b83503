// The POSIX hosts' system calls, each wrapped once: interrupted calls are
// retried where a retry is right, and a failure comes back as false (or -1)
// with errno set, for the caller to report. Plain POSIX, but for the few
// that Linux does better, each with a portable fallback, in linux.cpp. Everything here is
// async-signal-safe except report(), localeCharset() and
// processGroupOrphaned().
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <termios.h>

#include <cstddef>

#include "legwise/screen/cp437.hpp"

namespace legwise::sys {

// Writes all the bytes; false with errno set when a write fails. A
// descriptor that cannot take more now (non-blocking, as a parent may leave
// a terminal) is waited for up to waitMs in all (-1: as long as it takes;
// 0: not at all, EAGAIN).
bool writeAll(int fd, const char* data, std::size_t length, int waitMs = -1);
// One read; 0 at the end of the input, -1 with errno set on failure.
ssize_t readSome(int fd, char* data, std::size_t length);
// poll with a timeout in milliseconds (-1: none). Interrupted, it returns 0
// with no descriptor ready: the caller looks at its signal pipe and polls
// again, so no time is spent past the timeout.
int pollFor(struct pollfd* fds, nfds_t count, int timeoutMs);
// Whether the descriptor has input to read at once.
bool readyNow(int fd);
// A monotonic clock in milliseconds, for waits that a signal may interrupt.
long long nowMs();
// Marks the descriptor's open file non-blocking (on) or as it was; returns
// the flags it had, or -1.
int setNonBlocking(int fd, bool on);
void setFileFlags(int fd, int flags);
// open(2) with O_CLOEXEC; -1 with errno set on failure.
int openFile(const char* path, int flags);
// close(2), not retried: after EINTR the descriptor is gone all the same.
void closeFile(int fd);
bool isTerminal(int fd);
bool isPipe(int fd);
// Whether the descriptor is a regular file (not a FIFO, device or folder).
bool isRegularFile(int fd);
// A pipe whose two ends are non-blocking and closed on exec.
bool makePipe(int fds[2]);
// The terminal's size in cells; false where it does not say.
bool windowSize(int fd, int& columns, int& rows);
bool getModes(int fd, struct termios& modes);
// With drain, once the output already written has gone out (TCSADRAIN);
// else at once, for a terminal that may never drain.
bool setModes(int fd, const struct termios& modes, bool drain = true);
bool flushInput(int fd);

// Installs the handler with SIGTTOU blocked inside it, restarting calls.
bool handle(int sig, void (*handler)(int));
// Back to the default action, for a handler about to raise its signal again.
void defaultAction(int sig);
// Whether the signal is ignored (as a parent may leave it at exec).
bool ignored(int sig);
bool unblock(int sig);
// The signal to the whole process group, as the terminal's own keys send it.
bool signalGroup(int sig);
void raiseSignal(int sig);
// The real-time signals, where the system has them: from `first` to
// `last`, none where first > last.
void realTimeSignals(int& first, int& last);
// Whether a stop of this process's group can ever end: an orphaned group
// (its members' parents all in the group or outside the session, as for a
// session leader: ssh host legwise2, xterm -e) is never stopped by the
// terminal's stop signals, and no shell could resume it. False where it
// cannot be told.
bool processGroupOrphaned();

// "legwise2: what: reason" on stderr for the errno of a failed call.
void report(const char* what);
// Test support: the poll that pollFor calls, so that a test can interrupt a
// wait as a signal would.
using PollFunction = int (*)(struct pollfd*, nfds_t, int);
PollFunction& pollFunction();

// Loads the user's locale for the terminal's characters; how they are
// encoded.
Charset localeCharset();

}  // namespace legwise::sys

// A terminal for end-to-end runs that a test controls byte by byte: the
// program on a pseudo-terminal of its own (its session leader, as under ssh
// or xterm -e), its output read into libvterm, or not read at all (a
// terminal that has stopped draining), keys written in the reads the test
// chooses, signals sent between them.
#pragma once

#include <sys/types.h>
#include <termios.h>
#include <vterm.h>

#include <string>
#include <string_view>
#include <vector>

namespace legwise::e2e {

struct PtyOptions {
  std::vector<std::string> args;  // after the program's path
  std::vector<std::string> env;   // NAME=value, over TERM=xterm-256color LANG=C.UTF-8
  std::vector<int> blocked;       // signals blocked at exec
  bool nonBlocking = false;       // the terminal's O_NONBLOCK set at exec
  bool utf8 = true;               // the emulator reads UTF-8, else single bytes
  int rows = 25;
  int columns = 80;
};

class Pty {
 public:
  explicit Pty(const PtyOptions& options = {});
  ~Pty();
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  void send(std::string_view bytes);
  // Reads the program's output for this long.
  void pump(int ms);
  // Reads until the screen shows the text; false after ms.
  bool waitFor(std::string_view text, int ms = 5000);
  void signal(int sig);
  void resize(int columns, int rows);
  // The terminal's modes now, and as they were before the program started.
  struct termios modes() const;
  const struct termios& before() const { return before_; }
  bool sameModesAsBefore() const;
  // Waits up to ms for the program's end, reading its output only where
  // `reading`; the wait status, or -1 while it runs.
  int waitExit(int ms, bool reading = true);
  bool running();

  std::string row(int r) const;  // as UTF-8, trailing blanks removed
  std::string screen() const;    // every row, each ending in a newline
  int bells() const { return bells_; }
  const std::string& wire() const { return wire_; }  // every byte read

 private:
  static int onBell(void* user);
  bool readOnce(int timeoutMs);

  pid_t pid_ = -1;
  int master_ = -1;
  int status_ = -1;
  struct termios before_ {};
  VTerm* vt_ = nullptr;
  VTermScreen* vtScreen_ = nullptr;
  VTermScreenCallbacks callbacks_{};
  int rows_;
  int columns_;
  int bells_ = 0;
  std::string wire_;
};

// The program under test (the LEGWISE2 environment variable).
std::string programPath();

}  // namespace legwise::e2e

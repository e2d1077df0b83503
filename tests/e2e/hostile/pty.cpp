// The test terminal; see the header.
#include "pty.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace legwise::e2e {

namespace {
using Clock = std::chrono::steady_clock;

// Clock is steady, so a change of the system's time can neither cut a wait short nor stretch it.
long long msSince(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

// Two bytes carry 11 bits and three carry 16: 0xE9 becomes C3 A9, and 0x2500 becomes E2 94 80.
void appendUtf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}
}  // namespace

// The fallback is relative, and execv searches no PATH, so it resolves against the directory the
// tests run in.
std::string programPath() {
  const char* path = std::getenv("LEGWISE2");
  return path != nullptr ? path : "build/legwise2";
}

Pty::Pty(const PtyOptions& options) : rows_(options.rows), columns_(options.columns) {
  struct winsize ws {};
  ws.ws_row = static_cast<unsigned short>(rows_);
  ws.ws_col = static_cast<unsigned short>(columns_);
  int slave = -1;
  if (openpty(&master_, &slave, nullptr, nullptr, &ws) != 0) std::abort();
  // Taken before the fork, so that nothing the program does to the modes can be in it.
  tcgetattr(slave, &before_);
  const std::string program = programPath();
  pid_ = fork();
  if (pid_ == 0) {
    // Only a session leader can take a controlling terminal, so this must precede TIOCSCTTY.
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    for (int fd = 0; fd <= 2; ++fd) dup2(slave, fd);
    // When openpty handed out one of 0 to 2, that descriptor is now a standard stream and must
    // stay open.
    if (slave > 2) close(slave);
    close(master_);
    // The flag belongs to the open terminal, not the descriptor, so setting it on 0 covers 1 and 2
    // too.
    if (options.nonBlocking) fcntl(0, F_SETFL, fcntl(0, F_GETFL) | O_NONBLOCK);
    sigset_t set;
    sigemptyset(&set);
    for (int sig : options.blocked) sigaddset(&set, sig);
    // The mask survives execv, so the program starts with these signals blocked.
    sigprocmask(SIG_BLOCK, &set, nullptr);
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("LC_ALL");
    unsetenv("LC_CTYPE");
    // Run after the defaults above, so an entry for TERM or LANG replaces them. putenv keeps the
    // pointer itself; the strings last until execv.
    for (const std::string& e : options.env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : options.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only if execv failed. _exit skips the exit handlers and stdio buffers copied from
    // the test process.
    _exit(127);
  }
  close(slave);
  // Keys are written without blocking, so that a test can go on reading
  // while the program has not read them yet.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  vt_ = vterm_new(rows_, columns_);
  vterm_set_utf8(vt_, options.utf8 ? 1 : 0);
  vtScreen_ = vterm_obtain_screen(vt_);
  // libvterm keeps the address of callbacks_, which is why it is a member and not a local.
  callbacks_.bell = &Pty::onBell;
  vterm_screen_set_callbacks(vtScreen_, &callbacks_, this);
  vterm_screen_reset(vtScreen_, 1);
}

// running() also reaps a program that has ended, so the kill cannot reach a pid already released.
Pty::~Pty() {
  if (running()) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  close(master_);
  vterm_free(vt_);
}

int Pty::onBell(void* user) {
  ++static_cast<Pty*>(user)->bells_;
  return 1;
}

void Pty::send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n <= 0) {
      pump(5);  // the program has not read what came before: let it
      continue;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// False covers a timeout, an error and the end of output alike. Bytes go to both wire_ and the
// emulator, so the two stay in step.
bool Pty::readOnce(int timeoutMs) {
  struct pollfd p {
    master_, POLLIN, 0
  };
  if (poll(&p, 1, timeoutMs) <= 0) return false;
  char buf[65536];
  const ssize_t n = read(master_, buf, sizeof buf);
  if (n <= 0) return false;
  wire_.append(buf, static_cast<std::size_t>(n));
  vterm_input_write(vt_, buf, static_cast<std::size_t>(n));
  return true;
}

void Pty::pump(int ms) {
  const auto start = Clock::now();
  // The time left is worked out afresh after each read: with pump(50), output at 20 ms leaves a
  // wait of 30.
  for (long long left = ms; left > 0; left = ms - msSince(start)) {
    readOnce(static_cast<int>(left));
  }
}

// The screen is checked before any read, so text already there succeeds at once. Rows lose their
// trailing blanks, so text ending in a blank that closes a row is not found.
bool Pty::waitFor(std::string_view text, int ms) {
  const auto start = Clock::now();
  while (screen().find(text) == std::string::npos) {
    if (msSince(start) > ms) return false;
    readOnce(20);
  }
  return true;
}

void Pty::signal(int sig) {
  kill(pid_, sig);
}

void Pty::resize(int columns, int rows) {
  struct winsize ws {};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(columns);
  ioctl(master_, TIOCSWINSZ, &ws);  // the kernel sends SIGWINCH
}

struct termios Pty::modes() const {
  struct termios t {};
  tcgetattr(master_, &t);
  return t;
}

bool Pty::sameModesAsBefore() const {
  const struct termios now = modes();
  return now.c_iflag == before_.c_iflag && now.c_oflag == before_.c_oflag &&
         now.c_cflag == before_.c_cflag && now.c_lflag == before_.c_lflag &&
         std::memcmp(now.c_cc, before_.c_cc, sizeof now.c_cc) == 0;
}

// waitpid yields a status only once, so it is kept in status_ and later calls answer from there.
bool Pty::running() {
  if (status_ != -1) return false;
  int st = 0;
  if (waitpid(pid_, &st, WNOHANG) == pid_) status_ = st;
  return status_ == -1;
}

// The result is the raw wait status: an exit with 1 gives 256 on Linux, so take it apart with
// WIFEXITED and WEXITSTATUS.
int Pty::waitExit(int ms, bool reading) {
  const auto start = Clock::now();
  while (running() && msSince(start) < ms) {
    if (reading) {
      readOnce(10);
    } else {
      usleep(5000);
    }
  }
  if (!running() && reading) pump(50);  // what it wrote last
  return status_;
}

// Rows count from 1 here and from 0 in libvterm. An empty cell becomes a blank, which keeps later
// text in its column.
std::string Pty::row(int r) const {
  std::string out;
  for (int c = 0; c < columns_; ++c) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(vtScreen_, VTermPos{r - 1, c}, &cell);
    appendUtf8(out, cell.chars[0] == 0 ? ' ' : cell.chars[0]);
  }
  const auto end = out.find_last_not_of(' ');
  return end == std::string::npos ? "" : out.substr(0, end + 1);
}

std::string Pty::screen() const {
  std::string out;
  for (int r = 1; r <= rows_; ++r) out += row(r) + "\n";
  return out;
}

}  // namespace legwise::e2e

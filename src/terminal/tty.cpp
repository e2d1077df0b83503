// Terminal ownership. Modes: raw input (no echo, no canonical lines),
// autowrap off and bracketed paste on while the program runs. When keys come
// from the terminal its signal characters are read as keys, at their place
// among the others (a break after keys typed ahead comes after them, and a
// terminal that is not the controlling one breaks too); when keys come from
// a file they stay signals, so Ctrl+C on the terminal still arrives.
// Signals reach the main loop through a self-pipe, except the fatal ones
// (every signal whose default action ends the process), whose handler puts
// the terminal back itself and then dies by the same signal.
//
//   stdin      stdout     drawing       keys             at exit
//   terminal   terminal   stdout        terminal         -
//   file       terminal   stdout        file             -
//   terminal   file       /dev/tty      terminal         last screen to stdout
//   file       file       none          file             last screen to stdout
// TERM=dumb counts as no terminal.
#include "legwise/terminal/tty.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "legwise/screen/cp437.hpp"
#include "legwise/terminal/capabilities.hpp"
#include "legwise/terminal/key_decoder.hpp"
#include "legwise/terminal/renderer.hpp"
#include "system_calls.hpp"

namespace legwise {

namespace {

// State the signal handlers read. Set up before the handlers are installed.
int gPipeWrite = -1;
int gModesFd = -1;
int gDrawFd = -1;
bool gModesSaved = false;
struct termios gSavedModes {};
// The bytes that give the terminal back, made before any handler can need
// them; a sequence that would not fit is replaced by the plain reset.
char gRestoreBytes[512];
std::size_t gRestoreLength = 0;

// Async-signal-safe: write and tcsetattr only.
// Failures are not reported here: there is nothing left to tell them with.
void restoreTerminal() {
  if (gDrawFd >= 0 && gRestoreLength > 0) sys::writeAll(gDrawFd, gRestoreBytes, gRestoreLength);
  if (gModesSaved) sys::setModes(gModesFd, gSavedModes);
}

void onFatalSignal(int sig) {
  restoreTerminal();
  sys::defaultAction(sig);
  raise(sig);
}

// Ctrl+Z: the terminal is given back and the process stops right here, in
// the handler, so a shell that resumes it at once finds it already stopped.
// Once continued, the main loop is asked to take the terminal again.
void onSuspend(int) {
  const int saved = errno;
  // Keys typed for the program but not read yet must not reach the shell.
  if (gModesSaved) sys::flushInput(gModesFd);
  restoreTerminal();
  sys::defaultAction(SIGTSTP);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(SIGTSTP);
  sys::handle(SIGTSTP, onSuspend);
  if (gPipeWrite >= 0) {
    const char c = 'c';
    sys::writeAll(gPipeWrite, &c, 1);  // a full pipe already holds a wake-up
  }
  errno = saved;
}

void onSignal(int sig) {
  const int saved = errno;
  char c = 0;
  switch (sig) {
    case SIGINT:
      c = 'i';
      break;
    case SIGWINCH:
      c = 'w';
      break;
    case SIGCONT:
      c = 'c';
      break;
    default:
      break;
  }
  if (c != 0 && gPipeWrite >= 0) sys::writeAll(gPipeWrite, &c, 1);
  errno = saved;
}

void installHandler(int sig, void (*handler)(int)) {
  if (!sys::handle(sig, handler)) sys::report("sigaction");
}

// Every signal whose default action ends the process, but SIGINT (a break)
// and SIGPIPE (ignored: a failed write is reported instead); and the
// real-time signals, added where they are installed.
constexpr int kFatalSignals[] = {
    SIGHUP,    SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV,
    SIGUSR2,   SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

bool ignored(int sig) {
  struct sigaction old {};
  return sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN;
}

// A signal that was ignored when the program started (nohup, a shell's
// trap) stays ignored.
void onFatal(int sig) {
  if (!ignored(sig)) installHandler(sig, onFatalSignal);
}

constexpr std::size_t kFileChunk = 65536;

class TerminalHost : public ConsoleHost {
 public:
  explicit TerminalHost(RunOptions options) : options_(options) { setUp(); }
  ~TerminalHost() override { tearDown(); }
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  Key readKey(const Screen& frame) override;
  void discardTypeAhead() override;
  void bell() override { bellPending_ = true; }
  // No one can read "Hit any key to return to system" where output or input
  // is redirected, nor while the too-small notice stands in place of the
  // screen: a break then ends at once.
  bool redirected() const override { return !(inTty_ && outTty_) || noticeShown_; }
  void pause(const Screen& frame) override;
  std::string_view typedAhead(std::size_t most) override;
  void takeTyped(std::size_t count) override;
  bool typedLine(std::size_t most, std::string_view& line) override;

  // The last frame, the terminal given back, the last screen printed where
  // stdout is not a terminal. False, with the error told on stderr, when
  // some output could not be written.
  bool finish(const Screen& last);
  // The program's text stream (the results).
  void text(std::string_view bytes);
  // Nothing is drawn and no screen is printed: the screen need not be built.
  bool unseen() const { return drawFd_ < 0 && options_.results; }
  bool drawn() const { return drawFd_ >= 0; }

 private:
  std::size_t plainEnd(std::size_t most) const;
  void setUp();
  void tearDown();
  void enterModes();
  void leaveModes();
  void draw(const Screen& frame);
  // Writes the bytes; the first failure is kept, to be told at the end.
  void send(int fd, std::string_view bytes);
  void measure();
  // Reads the signal pipe; returns true for a break.
  bool serviceSignals(const Screen& frame);
  bool readyNow(int fd) const;
  Key nextFileKey(const Screen& frame);
  Key nextTerminalKey(const Screen& frame);

  bool inTty_ = false;
  bool outTty_ = false;
  bool printAtExit_ = false;
  bool keysFromTerminal_ = false;
  int drawFd_ = -1;
  bool ownDrawFd_ = false;
  int modesFd_ = -1;
  int pipe_[2] = {-1, -1};
  bool modesEntered_ = false;
  bool finished_ = false;
  TermCaps caps_;
  // What the terminal shows; made only where there is one to draw on, as a
  // short run from a file need not touch its pages.
  std::unique_ptr<TermView> view_;
  KeyDecoder decoder_;
  FileKeyDecoder fileDecoder_;
  // Bytes read from a file of keys. Not zeroed: a short run then touches
  // only the pages it reads into.
  std::unique_ptr<char[]> input_{new char[kFileChunk]};
  std::size_t inputSize_ = 0;
  std::size_t inputPos_ = 0;
  bool inputEnded_ = false;
  bool bellPending_ = false;
  bool noticeShown_ = false;  // the too-small notice stands instead of the screen
  int columns_ = 80;
  int rows_ = 25;
  int writeError_ = 0;  // errno of the first failed write
  RunOptions options_;
  std::string text_;  // the text stream, not yet written
};

void TerminalHost::setUp() {
  // A closed standard descriptor reads as /dev/null: an empty input, an
  // output that goes nowhere. Without this the pipe below could take its
  // number and the program would read its own signals as keys.
  // One poll asks after all three (a closed one answers POLLNVAL).
  struct pollfd standard[3] = {{STDIN_FILENO, 0, 0}, {STDOUT_FILENO, 0, 0}, {STDERR_FILENO, 0, 0}};
  if (sys::pollFor(standard, 3, 0) > 0) {
    for (const struct pollfd& p : standard) {
      if ((p.revents & POLLNVAL) != 0) open("/dev/null", O_RDWR);
    }
  }
  const char* term = std::getenv("TERM");
  const bool dumb = dumbTerminal();
  inTty_ = !dumb && isatty(STDIN_FILENO) == 1;
  outTty_ = !dumb && isatty(STDOUT_FILENO) == 1;
  keysFromTerminal_ = inTty_;
  printAtExit_ = !outTty_ && !options_.results;
  if (outTty_) {
    drawFd_ = STDOUT_FILENO;
  } else if (inTty_) {
    drawFd_ = open("/dev/tty", O_WRONLY | O_CLOEXEC | O_NOCTTY);
    ownDrawFd_ = drawFd_ >= 0;
    if (drawFd_ < 0) keysFromTerminal_ = false;  // no way to draw: read plain lines
  }
  modesFd_ = inTty_ ? STDIN_FILENO : drawFd_;

  // Only a terminal that is drawn on is asked how its characters are
  // encoded (the locale) and what it can do (terminfo): loading either costs
  // more than a short run from a file does, and the last screen printed to
  // a file is UTF-8 in any locale.
  bool utf8 = false;
  if (drawFd_ >= 0) {
    utf8 = sys::utf8Locale();
    const char* noColor = std::getenv("NO_COLOR");
    caps_ = detectCaps(term, noColor != nullptr && *noColor != '\0', utf8);
  }

  if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) == 0) {
    gPipeWrite = pipe_[1];
  } else {
    sys::report("pipe");
  }
  installHandler(SIGINT, onSignal);
  installHandler(SIGPIPE, SIG_IGN);
  if (drawFd_ >= 0) {
    measure();  // also the restore bytes, before any handler can need them
    gDrawFd = drawFd_;
    if (sys::getModes(modesFd_, gSavedModes)) {
      gModesFd = modesFd_;
      gModesSaved = true;
    }
    SignalChars chars;
    if (gModesSaved) {
      const auto given = [](cc_t c) { return c == _POSIX_VDISABLE ? std::uint8_t{0} : c; };
      chars.interrupt = given(gSavedModes.c_cc[VINTR]);
      chars.quit = given(gSavedModes.c_cc[VQUIT]);
      // A shell without job control ignores the stop signals for its
      // children: there, the suspend key does nothing.
      chars.suspend = ignored(SIGTSTP) ? 0 : given(gSavedModes.c_cc[VSUSP]);
    }
    decoder_ = KeyDecoder(utf8, chars);
    for (int sig : kFatalSignals) onFatal(sig);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) onFatal(sig);
    installHandler(SIGWINCH, onSignal);
    installHandler(SIGTSTP, onSuspend);
    installHandler(SIGCONT, onSignal);
    enterModes();
  }
}

void TerminalHost::measure() {
  struct winsize ws {};
  if (ioctl(drawFd_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    columns_ = ws.ws_col;
    rows_ = ws.ws_row;
  }
  std::string restore = leaveSequence(caps_, rows_);
  if (restore.size() > sizeof gRestoreBytes) restore = leaveSequence(TermCaps{}, rows_);
  gRestoreLength = restore.size();
  std::memcpy(gRestoreBytes, restore.data(), gRestoreLength);
}

void TerminalHost::enterModes() {
  if (gModesSaved) {
    struct termios raw = gSavedModes;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    // Keys from the terminal: its signal characters come as keys, in order.
    if (keysFromTerminal_) raw.c_lflag &= ~static_cast<tcflag_t>(ISIG);
    raw.c_lflag |= NOFLSH;  // Ctrl+C must not throw away keys and drawing
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (!sys::setModes(modesFd_, raw)) sys::report("tcsetattr");
  }
  send(drawFd_, enterSequence());
  if (!view_) view_ = std::make_unique<TermView>();
  view_->known = false;
  modesEntered_ = true;
}

void TerminalHost::leaveModes() {
  if (!modesEntered_) return;
  modesEntered_ = false;
  if (gDrawFd >= 0) send(gDrawFd, std::string_view(gRestoreBytes, gRestoreLength));
  if (gModesSaved && !sys::setModes(gModesFd, gSavedModes)) sys::report("tcsetattr");
}

void TerminalHost::tearDown() {
  leaveModes();
  gDrawFd = -1;
  gModesSaved = false;
  if (ownDrawFd_) close(drawFd_);
  if (pipe_[0] >= 0) {
    gPipeWrite = -1;
    close(pipe_[0]);
    close(pipe_[1]);
  }
}

void TerminalHost::draw(const Screen& frame) {
  if (drawFd_ < 0) return;
  std::string bytes;
  if (columns_ < kColumns || rows_ < kRows) {
    if (!noticeShown_) {
      bytes = smallTerminalNotice(columns_, rows_);
      *view_ = TermView{};  // once large enough again, the screen is drawn whole
      noticeShown_ = true;
    }
  } else {
    noticeShown_ = false;
    view_->termRows = rows_;
    view_->termColumns = columns_;
    bytes = render(*view_, frame, caps_);
  }
  if (bellPending_) bytes += '\a';
  bellPending_ = false;
  if (!bytes.empty()) send(drawFd_, bytes);
}

void TerminalHost::send(int fd, std::string_view bytes) {
  if (!sys::writeAll(fd, bytes.data(), bytes.size()) && writeError_ == 0) writeError_ = errno;
}

bool TerminalHost::readyNow(int fd) const {
  struct pollfd p {
    fd, POLLIN, 0
  };
  return sys::pollFor(&p, 1, 0) > 0;
}

bool TerminalHost::serviceSignals(const Screen& frame) {
  char buf[64];
  bool brk = false;
  bool retake = false;
  ssize_t n = 0;
  while ((n = sys::readSome(pipe_[0], buf, sizeof buf)) > 0) {
    for (ssize_t i = 0; i < n; ++i) {
      brk = brk || buf[i] == 'i';
      retake = retake || buf[i] == 'w' || buf[i] == 'c';
    }
  }
  // After a resize or a stop, the terminal may hold anything: take its modes
  // again and redraw it whole.
  if (retake && drawFd_ >= 0) {
    measure();
    enterModes();
    noticeShown_ = false;
    draw(frame);
  }
  return brk;
}

Key TerminalHost::nextFileKey(const Screen& frame) {
  for (;;) {
    while (inputPos_ < inputSize_) {
      const Key k = fileDecoder_.decode(static_cast<std::uint8_t>(input_[inputPos_++]));
      if (k.kind != KeyKind::Ignored) return k;
    }
    if (inputEnded_) return Key{KeyKind::EndOfInput, 0};
    if (drawFd_ >= 0 && !readyNow(STDIN_FILENO)) draw(frame);
    struct pollfd p[2] = {{STDIN_FILENO, POLLIN, 0}, {pipe_[0], POLLIN, 0}};
    if (sys::pollFor(p, 2, -1) < 0) return Key{KeyKind::EndOfInput, 0};
    if ((p[1].revents & POLLIN) != 0 && serviceSignals(frame)) return Key{KeyKind::Break, 0};
    if ((p[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0) {
      // Large reads: a file of keys costs few system calls. A break is still
      // seen within the time this many keys take, well under a millisecond.
      const ssize_t n = sys::readSome(STDIN_FILENO, input_.get(), kFileChunk);
      inputSize_ = n > 0 ? static_cast<std::size_t>(n) : 0;
      inputPos_ = 0;
      if (n == 0 || (n < 0 && errno != EAGAIN)) inputEnded_ = true;
    }
  }
}

Key TerminalHost::nextTerminalKey(const Screen& frame) {
  for (;;) {
    if (decoder_.hasKey()) {
      const Key k = decoder_.take();
      // The terminal's own keys, acted on as its line discipline would, on
      // the whole process group (a shell script that runs the program stops
      // with it); the handlers give the terminal back first.
      if (k.kind == KeyKind::Suspend) {
        kill(0, SIGTSTP);
        continue;
      }
      if (k.kind == KeyKind::Quit) {
        kill(0, SIGQUIT);
        continue;
      }
      return k;
    }
    if (inputEnded_) return Key{KeyKind::EndOfInput, 0};
    if (!readyNow(STDIN_FILENO)) draw(frame);
    struct pollfd p[2] = {{STDIN_FILENO, POLLIN, 0}, {pipe_[0], POLLIN, 0}};
    const int timeout = decoder_.partial() ? KeyDecoder::kEscTimeoutMs : -1;
    const int ready = sys::pollFor(p, 2, timeout);
    if (ready < 0) return Key{KeyKind::EndOfInput, 0};
    if (ready == 0 && decoder_.partial()) {
      decoder_.timeout();
      continue;
    }
    if ((p[1].revents & POLLIN) != 0 && serviceSignals(frame)) return Key{KeyKind::Break, 0};
    if ((p[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0) {
      char buf[4096];
      const ssize_t n = sys::readSome(STDIN_FILENO, buf, sizeof buf);
      if (n > 0) {
        decoder_.feed(std::string_view(buf, static_cast<std::size_t>(n)));
      } else if (n == 0 || errno != EAGAIN) {
        inputEnded_ = true;
      }
    }
  }
}

Key TerminalHost::readKey(const Screen& frame) {
  return keysFromTerminal_ ? nextTerminalKey(frame) : nextFileKey(frame);
}

// Keys from a file: the plain bytes next in the buffer, up to `most`; where
// they end. From the terminal, keys come one at a time.
std::size_t TerminalHost::plainEnd(std::size_t most) const {
  const std::size_t last = std::min(inputSize_, inputPos_ + most);
  std::size_t end = inputPos_;
  while (end < last && FileKeyDecoder::plain(static_cast<std::uint8_t>(input_[end]))) ++end;
  return end;
}

std::string_view TerminalHost::typedAhead(std::size_t most) {
  if (keysFromTerminal_) return {};
  return std::string_view(input_.get() + inputPos_, plainEnd(most) - inputPos_);
}

// A line whose Enter is in the buffer too. Its bytes are decoded as readKey
// would decode them: the byte after its characters must be Enter, and a
// byte that is no key before them (the line feed of a CR LF) is passed over.
bool TerminalHost::typedLine(std::size_t most, std::string_view& line) {
  if (keysFromTerminal_) return false;
  for (;;) {
    const std::size_t end = plainEnd(most);
    if (end == inputSize_) return false;
    FileKeyDecoder decoder = fileDecoder_;
    if (end > inputPos_) decoder.tookPlain();
    const KeyKind kind = decoder.decode(static_cast<std::uint8_t>(input_[end])).kind;
    if (kind == KeyKind::Enter) {
      fileDecoder_ = decoder;
      line = std::string_view(input_.get() + inputPos_, end - inputPos_);
      inputPos_ = end + 1;
      return true;
    }
    if (kind != KeyKind::Ignored || end > inputPos_) return false;
    fileDecoder_ = decoder;  // taken at once, as readKey would take it
    ++inputPos_;
  }
}

void TerminalHost::takeTyped(std::size_t count) {
  if (count == 0) return;
  inputPos_ += count;
  fileDecoder_.tookPlain();
}

void TerminalHost::discardTypeAhead() {
  if (!keysFromTerminal_) return;  // a file's later lines are not typed ahead
  decoder_.clear();
  sys::flushInput(STDIN_FILENO);
}

void TerminalHost::pause(const Screen& frame) {
  draw(frame);
  sys::pollFor(nullptr, 0, 300);
}

bool TerminalHost::finish(const Screen& last) {
  if (finished_) return writeError_ == 0;
  finished_ = true;
  if (drawFd_ >= 0) {
    Screen shown = last;
    shown.setCursorVisible(false);
    draw(shown);
  }
  // Keys typed on the keyboard while the program read a file were never
  // meant for the shell.
  if (!keysFromTerminal_ && gModesSaved) sys::flushInput(modesFd_);
  leaveModes();
  if (printAtExit_) send(STDOUT_FILENO, screenText(last));
  if (!text_.empty()) send(STDOUT_FILENO, text_);
  text_.clear();
  return sys::reportWriteError(writeError_);
}

// Lines read from a file are written in large blocks; lines typed on the
// keyboard as they come, for a reader at the other end of a pipe; lines for
// the terminal itself wait until it is given back.
void TerminalHost::text(std::string_view bytes) {
  text_ += bytes;
  if (outTty_) return;
  if (keysFromTerminal_ || text_.size() >= kFileChunk) {
    send(STDOUT_FILENO, text_);
    text_.clear();
  }
}

}  // namespace

bool dumbTerminal() {
  const char* term = std::getenv("TERM");
  return term != nullptr && std::strcmp(term, "dumb") == 0;
}

int runInTerminal(const std::function<void(Console&, const TextOut&)>& program,
                  RunOptions options) {
  TerminalHost host(options);
  Console console(host);
  console.screen().setUnseen(host.unseen());
  const TextOut out = [&host](std::string_view bytes) { host.text(bytes); };
  int status = 0;
  try {
    program(console, out);
  } catch (const ProgramExit& e) {
    status = e.status;
  } catch (const std::exception& e) {
    host.finish(console.screen());
    std::fprintf(stderr, "legwise2: %s\n", e.what());
    return 70;
  }
  // Where the last screen is not printed, its message of an early end is
  // told on stderr.
  const bool endedEarly = status == 1;
  // Output that could not be written is a failed run.
  if (!host.finish(console.screen()) && status == 0) status = 1;
  if (options.results && endedEarly && !host.drawn()) {
    std::fputs("legwise2: Input past end of file\n", stderr);
  }
  return status;
}

}  // namespace legwise

// The terminal host: draws the form on a terminal where the wiring plan has
// one, and reads keys from the terminal or from a file. Modes: raw input,
// autowrap off and bracketed paste on while the program runs. When keys come
// from the terminal its signal characters are read as keys, at their place
// among the others (a break after keys typed ahead comes after them, and a
// terminal that is not the controlling one breaks too); when keys come from
// a file they stay signals, so Ctrl+C on the terminal still arrives. A
// frame is drawn, in one write, before every wait for a key.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>

#include "legwise/console/key_file.hpp"
#include "legwise/screen/cp437.hpp"
#include "legwise/terminal/hosts.hpp"
#include "legwise/terminal/terminfo.hpp"
#include "legwise/vt/key_decoder.hpp"
#include "legwise/vt/renderer.hpp"
#include "modes.hpp"
#include "signals.hpp"
#include "system_calls.hpp"
#include "terminal_keys.hpp"

namespace legwise {

namespace {

class TerminalHost : public RunHost, private KeyBlockSource {
 public:
  TerminalHost(const Wiring& wiring, bool results);
  ~TerminalHost() override { tearDown(); }
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  Key readKey(const Screen& frame) override {
    return keysFromTerminal_ ? nextTerminalKey(frame) : keyFile_.next(frame);
  }
  void discardTypeAhead() override {
    if (!keysFromTerminal_) return;  // a file's later lines are not typed ahead
    keys_.clear();
    sys::flushInput(STDIN_FILENO);
  }
  void bell() override { bellPending_ = true; }
  // No one can read "Hit any key to return to system" where output or input
  // is redirected, nor while the too-small notice stands in place of the
  // screen: a break then ends at once.
  bool redirected() const override { return !(outTty_ && keysFromTerminal_) || noticeShown_; }
  bool keysFromFile() const override { return !keysFromTerminal_; }
  void pause(const Screen& frame) override {
    draw(frame);
    sys::pollFor(nullptr, 0, 300);
  }
  // Keys from a file may be taken in runs; from the terminal, one at a time.
  std::string_view typedAhead(std::size_t most) override {
    return keysFromTerminal_ ? std::string_view() : keyFile_.typedAhead(most);
  }
  void takeTyped(std::size_t count) override { keyFile_.takeTyped(count); }
  bool typedLine(std::size_t most, std::string_view& line) override {
    return !keysFromTerminal_ && keyFile_.typedLine(most, line);
  }

  // Nothing is drawn and no screen is printed: the screen need not be built.
  bool unseen() const override { return drawFd_ < 0 && results_; }
  void text(std::string_view bytes) override;
  int finish(const Screen& last, int status) override;
  bool lastScreenSeen() const override { return drawFd_ >= 0 || lastScreenToStdout_; }

 private:
  BlockRead readBlock(char* buffer, std::size_t room, const Screen& frame) override;
  void tearDown();
  void enterModes();
  void leaveModes();
  void draw(const Screen& frame);
  // Writes the bytes; the first failure is kept, to be told at the end.
  void send(int fd, std::string_view bytes);
  void measure();
  // Reads the signal pipe; returns true for a break.
  bool serviceSignals(const Screen& frame);
  Key nextTerminalKey(const Screen& frame);

  bool keysFromTerminal_ = false;
  bool lastScreenToStdout_ = false;
  bool results_ = false;
  bool outTty_ = false;
  int drawFd_ = -1;
  bool ownDrawFd_ = false;
  int signalFd_ = -1;
  bool modesEntered_ = false;
  bool finished_ = false;
  TermCaps caps_;
  // What the terminal shows; made only where there is one to draw on, as a
  // short run from a file need not touch its pages.
  std::unique_ptr<TermView> view_;
  TerminalKeys keys_;
  KeyFile keyFile_{*this};
  bool suspendIgnored_ = false;  // SIGTSTP was ignored at the start
  bool bellPending_ = false;
  bool noticeShown_ = false;  // the too-small notice stands instead of the screen
  int columns_ = kColumns;
  int rows_ = kRows;
  int writeError_ = 0;  // errno of the first failed write
  std::string text_;    // the text stream, not yet written
};

TerminalHost::TerminalHost(const Wiring& wiring, bool results)
    : keysFromTerminal_(wiring.keysFromTerminal),
      lastScreenToStdout_(wiring.lastScreenToStdout),
      results_(results),
      outTty_(wiring.draw == Wiring::Draw::Stdout) {
  if (outTty_) {
    drawFd_ = STDOUT_FILENO;
  } else if (wiring.draw == Wiring::Draw::Tty) {
    drawFd_ = sys::openFile("/dev/tty", O_WRONLY | O_NOCTTY);
    ownDrawFd_ = drawFd_ >= 0;
    if (drawFd_ < 0) keysFromTerminal_ = false;  // no way to draw: read plain lines
  }
  signalFd_ = signals::openPipe();
  signals::catchBreak();
  if (drawFd_ < 0) return;

  // Only a terminal that is drawn on is asked how its characters are
  // encoded (the locale) and what it can do (terminfo): loading either costs
  // more than a short run from a file does, and the last screen printed to
  // a file is UTF-8 in any locale.
  const Charset charset = sys::localeCharset();
  const char* noColor = std::getenv("NO_COLOR");
  caps_ = detectCaps(std::getenv("TERM"), noColor != nullptr && *noColor != '\0', charset);
  measure();  // also the restore bytes, before any handler can need them
  modes::save(keysFromTerminal_ ? STDIN_FILENO : drawFd_);
  suspendIgnored_ = signals::suspendIgnored();
  keys_ = TerminalKeys(STDIN_FILENO, signalFd_, KeyDecoder(charset, modes::signalChars()));
  signals::catchTerminalSignals();
  enterModes();
}

void TerminalHost::measure() {
  sys::windowSize(drawFd_, columns_, rows_);
  modes::setRestore(drawFd_, leaveSequence(caps_, rows_), leaveSequence(TermCaps{}, rows_));
}

void TerminalHost::enterModes() {
  // Keys from the terminal: its signal characters come as keys, in order.
  modes::enterRaw(keysFromTerminal_);
  send(drawFd_, enterSequence());
  if (!view_) view_ = std::make_unique<TermView>();
  view_->known = false;
  modesEntered_ = true;
}

void TerminalHost::leaveModes() {
  if (!modesEntered_) return;
  modesEntered_ = false;
  send(drawFd_, modes::restoreBytes());
  if (!modes::restoreModes()) sys::report("tcsetattr");
}

void TerminalHost::tearDown() {
  leaveModes();
  modes::forget();
  if (ownDrawFd_) sys::closeFile(drawFd_);
  ownDrawFd_ = false;
  signals::closePipe();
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
  if (bytes.empty()) return;
  if (!sys::writeAll(fd, bytes.data(), bytes.size()) && writeError_ == 0) writeError_ = errno;
}

bool TerminalHost::serviceSignals(const Screen& frame) {
  const signals::Pending pending = signals::drain();
  // After a resize or a stop, the terminal may hold anything: take its modes
  // again and redraw it whole.
  if (pending.retake && drawFd_ >= 0) {
    measure();
    enterModes();
    noticeShown_ = false;
    draw(frame);
  }
  return pending.brk;
}

BlockRead TerminalHost::readBlock(char* buffer, std::size_t room, const Screen& frame) {
  if (drawFd_ >= 0 && !sys::readyNow(STDIN_FILENO)) draw(frame);
  struct pollfd p[2] = {{STDIN_FILENO, POLLIN, 0}, {signalFd_, POLLIN, 0}};
  if (sys::pollFor(p, 2, -1) < 0) return {BlockRead::Outcome::Ended, 0};
  if ((p[1].revents & POLLIN) != 0 && serviceSignals(frame)) return {BlockRead::Outcome::Break, 0};
  if ((p[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) == 0) return {};
  const ssize_t n = sys::readSome(STDIN_FILENO, buffer, room);
  if (n > 0) return {BlockRead::Outcome::Bytes, static_cast<std::size_t>(n)};
  if (n < 0 && errno == EAGAIN) return {};
  return {BlockRead::Outcome::Ended, 0};
}

Key TerminalHost::nextTerminalKey(const Screen& frame) {
  for (;;) {
    const TerminalKeys::Next next = keys_.next([&] { draw(frame); });
    if (next.outcome == TerminalKeys::Next::Outcome::Signal) {
      if (serviceSignals(frame)) return Key{KeyKind::Break, 0};
      continue;
    }
    // The terminal's own keys, acted on as its line discipline would, on the
    // whole process group (a shell script that runs the program stops with
    // it); the handlers give the terminal back first. Where no stop can
    // happen the suspend key does nothing but the bell; where it can, the
    // keys typed after it go, as the terminal's own suspend key throws them
    // away.
    if (next.key.kind == KeyKind::Suspend) {
      // The process group is looked at only now, not at every start.
      if (!signals::suspendWorks(suspendIgnored_)) {
        bell();
      } else {
        if (modes::suspendDiscardsInput()) keys_.clear();
        sys::signalGroup(SIGTSTP);
      }
      continue;
    }
    if (next.key.kind == KeyKind::Quit) {
      sys::signalGroup(SIGQUIT);
      continue;
    }
    // While the too-small notice stands, no one sees the answer: a key
    // typed then is refused, but a break still ends the program.
    if (noticeShown_ && next.key.kind != KeyKind::Break && next.key.kind != KeyKind::EndOfInput) {
      if (next.key.kind != KeyKind::Ignored) bell();
      continue;
    }
    return next.key;
  }
}

int TerminalHost::finish(const Screen& last, int /*status*/) {
  if (finished_) return writeError_;
  finished_ = true;
  if (drawFd_ >= 0) {
    Screen shown = last;
    shown.setCursorVisible(false);
    draw(shown);
  }
  // Keys typed on the keyboard while the program read a file were never
  // meant for the shell.
  if (!keysFromTerminal_) modes::flushTyped();
  leaveModes();
  if (lastScreenToStdout_) send(STDOUT_FILENO, screenText(last));
  send(STDOUT_FILENO, text_);
  text_.clear();
  tearDown();
  return writeError_;
}

// Lines read from a file are written in large blocks; lines typed on the
// keyboard as they come, for a reader at the other end of a pipe; lines for
// the terminal itself wait until it is given back.
void TerminalHost::text(std::string_view bytes) {
  text_ += bytes;
  if (outTty_) return;
  if (keysFromTerminal_ || text_.size() >= KeyFile::kBlock) {
    send(STDOUT_FILENO, text_);
    text_.clear();
  }
}

}  // namespace

std::unique_ptr<RunHost> makeTerminalHost(const Wiring& wiring, bool results) {
  return std::make_unique<TerminalHost>(wiring, results);
}

std::unique_ptr<RunHost> makeHost(const Wiring& wiring, bool results) {
  if (wiring.host == Wiring::Host::Plain) return makePlainHost();
  return makeTerminalHost(wiring, results);
}

}  // namespace legwise

// The POSIX terminal as the screen host's device: draws on the terminal
// where the wiring plan has one, reads its keys, and reads a key file's
// blocks from standard input otherwise. Modes: raw input, autowrap off and
// bracketed paste on while the program runs. When keys come from the
// terminal its signal characters are read as keys, at their place among
// the others (a break after keys typed ahead comes after them, and a
// terminal that is not the controlling one breaks too); when keys come
// from a file they stay signals, so Ctrl+C on the terminal still arrives.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "legwise/hosts/screen_host.hpp"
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

class TerminalDevice final : public ScreenDevice {
 public:
  explicit TerminalDevice(const Wiring& wiring);
  ~TerminalDevice() override { giveBack(false); }
  TerminalDevice(const TerminalDevice&) = delete;
  TerminalDevice& operator=(const TerminalDevice&) = delete;

  bool draws() const override { return drawFd_ >= 0; }
  bool showsStderr() const override { return sys::isTerminal(STDERR_FILENO); }
  int columns() const override { return columns_; }
  int rows() const override { return rows_; }
  int showFrame(const Screen& frame, bool bell) override;
  int showNotice(const std::array<std::string, 3>& lines, bool bell) override;
  int ringBell() override { return send(drawFd_, "\a"); }
  Key readKey(const Screen& frame, DeviceOwner& owner) override;
  BlockRead readBlock(char* buffer, std::size_t room, const Screen& frame,
                      DeviceOwner& owner) override;
  void discardTyped() override {
    keys_.clear();
    sys::flushInput(STDIN_FILENO);
  }
  void waitFor(int ms) override { sys::pollFor(nullptr, 0, ms); }
  int writeOut(std::string_view bytes) override { return send(STDOUT_FILENO, bytes); }
  int giveBack(bool keysFromFile) override;

 private:
  void enterModes();
  void leaveModes();
  void measure();
  // Writes the bytes; the errno of a failure, 0 for none.
  static int send(int fd, std::string_view bytes);
  // Reads the signal pipe; returns true for a break.
  bool serviceSignals(const Screen& frame, DeviceOwner& owner);

  bool keysFromTerminal_ = false;
  int drawFd_ = -1;
  bool ownDrawFd_ = false;
  int signalFd_ = -1;
  bool modesEntered_ = false;
  bool givenBack_ = false;
  int modesError_ = 0;  // errno of a write of the modes' bytes, not told yet
  TermCaps caps_;
  // What the terminal shows; made only where there is one to draw on, as a
  // short run from a file need not touch its pages.
  std::unique_ptr<TermView> view_;
  TerminalKeys keys_;
  bool suspendIgnored_ = false;  // SIGTSTP was ignored at the start
  int columns_ = kColumns;
  int rows_ = kRows;
};

TerminalDevice::TerminalDevice(const Wiring& wiring) : keysFromTerminal_(wiring.keysFromTerminal) {
  if (wiring.draw == Wiring::Draw::Stdout) {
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

void TerminalDevice::measure() {
  sys::windowSize(drawFd_, columns_, rows_);
  modes::setRestore(drawFd_, leaveSequence(caps_, rows_), leaveSequence(TermCaps{}, rows_));
}

void TerminalDevice::enterModes() {
  // Keys from the terminal: its signal characters come as keys, in order.
  modes::enterRaw(keysFromTerminal_);
  const int error = send(drawFd_, enterSequence());
  if (modesError_ == 0) modesError_ = error;
  if (!view_) view_ = std::make_unique<TermView>();
  view_->known = false;
  modesEntered_ = true;
}

void TerminalDevice::leaveModes() {
  if (!modesEntered_) return;
  modesEntered_ = false;
  const int error = send(drawFd_, modes::restoreBytes());
  if (modesError_ == 0) modesError_ = error;
  if (!modes::restoreModes()) sys::report("tcsetattr");
}

int TerminalDevice::giveBack(bool keysFromFile) {
  if (givenBack_) return 0;
  givenBack_ = true;
  // Keys typed on the keyboard while the program read a file were never
  // meant for the shell.
  if (keysFromFile && drawFd_ >= 0) modes::flushTyped();
  leaveModes();
  modes::forget();
  if (ownDrawFd_) sys::closeFile(drawFd_);
  ownDrawFd_ = false;
  signals::closePipe();
  return std::exchange(modesError_, 0);
}

int TerminalDevice::showFrame(const Screen& frame, bool bell) {
  view_->termRows = rows_;
  view_->termColumns = columns_;
  std::string bytes = render(*view_, frame, caps_);
  if (bell) bytes += '\a';
  const int error = send(drawFd_, bytes);
  const int earlier = std::exchange(modesError_, 0);
  return earlier != 0 ? earlier : error;
}

int TerminalDevice::showNotice(const std::array<std::string, 3>& lines, bool bell) {
  std::string bytes = noticeSequence(lines, columns_, rows_);
  *view_ = TermView{};  // once large enough again, the screen is drawn whole
  if (bell) bytes += '\a';
  return send(drawFd_, bytes);
}

int TerminalDevice::send(int fd, std::string_view bytes) {
  if (bytes.empty() || sys::writeAll(fd, bytes.data(), bytes.size())) return 0;
  return errno;
}

bool TerminalDevice::serviceSignals(const Screen& frame, DeviceOwner& owner) {
  const signals::Pending pending = signals::drain();
  // After a resize or a stop, the terminal may hold anything: take its modes
  // again and redraw it whole.
  if (pending.retake && drawFd_ >= 0) {
    measure();
    enterModes();
    owner.redrawWhole(frame);
  }
  return pending.brk;
}

BlockRead TerminalDevice::readBlock(char* buffer, std::size_t room, const Screen& frame,
                                    DeviceOwner& owner) {
  if (drawFd_ >= 0 && !sys::readyNow(STDIN_FILENO)) owner.draw(frame);
  struct pollfd p[2] = {{STDIN_FILENO, POLLIN, 0}, {signalFd_, POLLIN, 0}};
  if (sys::pollFor(p, 2, -1) < 0)
    return {BlockRead::Outcome::Failed, static_cast<std::size_t>(errno)};
  if ((p[1].revents & POLLIN) != 0 && serviceSignals(frame, owner)) {
    return {BlockRead::Outcome::Break, 0};
  }
  if ((p[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) == 0) return {};
  const ssize_t n = sys::readSome(STDIN_FILENO, buffer, room);
  if (n > 0) return {BlockRead::Outcome::Bytes, static_cast<std::size_t>(n)};
  if (n < 0 && errno == EAGAIN) return {};
  if (n < 0) return {BlockRead::Outcome::Failed, static_cast<std::size_t>(errno)};
  return {BlockRead::Outcome::Ended, 0};
}

Key TerminalDevice::readKey(const Screen& frame, DeviceOwner& owner) {
  for (;;) {
    const TerminalKeys::Next next = keys_.next([&] { owner.draw(frame); });
    if (next.outcome == TerminalKeys::Next::Outcome::Signal) {
      if (serviceSignals(frame, owner)) return Key{KeyKind::Break, 0};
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
        owner.bell();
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
    return next.key;
  }
}

}  // namespace

std::unique_ptr<RunHost> makeTerminalHost(const Wiring& wiring, bool results) {
  return std::make_unique<ScreenHost>(std::make_unique<TerminalDevice>(wiring), wiring, results);
}

std::unique_ptr<RunHost> makeHost(const Wiring& wiring, bool results) {
  if (wiring.host == Wiring::Host::Plain) return makePlainHost(wiring.inClosed);
  return makeTerminalHost(wiring, results);
}

}  // namespace legwise

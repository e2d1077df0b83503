// The plain line host. It changes no terminal mode: the answer is typed
// with the terminal's own line editing (canonical mode) and echo, and is
// then handed to the console's line editor as keys, so every refusal and
// re-ask is the full-screen form's. Before every line is read, the
// transcript of what the screen gained is written to stdout. Ctrl+C reaches
// it as SIGINT through the signal pipe and is a break at the wait.
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "legwise/screen/cp437.hpp"
#include "legwise/terminal/hosts.hpp"
#include "legwise/vt/key_decoder.hpp"
#include "legwise/vt/transcript.hpp"
#include "signals.hpp"
#include "system_calls.hpp"

namespace legwise {

namespace {

class PlainHost : public RunHost {
 public:
  PlainHost(Charset charset, bool echoes)
      : transcript_(charset), decoder_(charset), charset_(charset), echoes_(echoes) {
    signalFd_ = signals::openPipe();
    signals::catchBreak();
  }
  ~PlainHost() override { signals::closePipe(); }
  PlainHost(const PlainHost&) = delete;
  PlainHost& operator=(const PlainHost&) = delete;

  Key readKey(const Screen& frame) override;
  // A break throws away the rest of what was typed.
  void discardTypeAhead() override { decoder_.clear(); }
  bool transcribes() const override { return true; }
  void reading(const Field& field, const Screen& screen) override {
    transcript_.reading(field, screen);
  }
  void clearing(const Screen& screen) override { send(transcript_.clearing(screen)); }
  // No "Hit any key to return to system": a break ends at once.
  bool redirected() const override { return true; }

  // The results come after the transcript.
  void text(std::string_view bytes) override { stream_ += bytes; }
  // The last of the transcript, then the text stream.
  int finish(const Screen& last, int status) override;

 private:
  void send(std::string_view bytes);
  // Waits for more input or a break; false at the input's end.
  bool fill();

  PlainTranscript transcript_;
  KeyDecoder decoder_;
  Charset charset_;
  bool echoes_;
  std::string echo_;  // the line typed so far, where the terminal does not echo it
  int signalFd_ = -1;
  std::string stream_;     // the text stream, written at the end
  bool lineStart_ = true;  // the next key read is the first of a line
  bool outputAtLineStart_ = true;
  bool inputEnded_ = false;
  bool breakPending_ = false;  // Ctrl+C came: the next key is the break
  int writeError_ = 0;
};

void PlainHost::send(std::string_view bytes) {
  if (bytes.empty()) return;
  if (!sys::writeAll(STDOUT_FILENO, bytes.data(), bytes.size()) && writeError_ == 0) {
    writeError_ = errno;
  }
  outputAtLineStart_ = bytes.back() == '\n';
}

bool PlainHost::fill() {
  for (;;) {
    struct pollfd p[2] = {{STDIN_FILENO, POLLIN, 0}, {signalFd_, POLLIN, 0}};
    if (sys::pollFor(p, 2, -1) < 0) return false;
    if ((p[1].revents & POLLIN) != 0 && signals::drain().brk) {
      breakPending_ = true;
      return true;
    }
    if ((p[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) == 0) continue;
    char buf[4096];
    const ssize_t n = sys::readSome(STDIN_FILENO, buf, sizeof buf);
    if (n > 0) {
      decoder_.feed(std::string_view(buf, static_cast<std::size_t>(n)));
      if (decoder_.hasKey()) return true;
      continue;
    }
    if (n < 0 && errno == EAGAIN) continue;
    decoder_.timeout();  // a lone Esc at the very end
    return decoder_.hasKey();
  }
}

Key PlainHost::readKey(const Screen& frame) {
  if (lineStart_) {
    // A line's input begins: what the screen gained, the prompt last.
    send(transcript_.next(frame));
    lineStart_ = false;
  }
  if (!decoder_.hasKey() && (inputEnded_ || !fill())) {
    inputEnded_ = true;
    return Key{KeyKind::EndOfInput, 0};
  }
  if (breakPending_) {
    breakPending_ = false;
    return Key{KeyKind::Break, 0};
  }
  const Key k = decoder_.take();
  if (k.kind == KeyKind::Char) {
    transcript_.echoed(k.ch);
    if (!echoes_) appendGlyph(echo_, k.ch, charset_);
  }
  if (k.kind == KeyKind::Enter) {
    lineStart_ = true;
    // The terminal echoed the line as it was typed; where nothing echoes
    // (keys from a file or pipe), the transcript shows it as a terminal
    // would, so it reads the same either way.
    if (echoes_) {
      outputAtLineStart_ = true;
    } else {
      echo_ += '\n';
      send(echo_);
      echo_.clear();
    }
  }
  return k;
}

int PlainHost::finish(const Screen& last, int /*status*/) {
  std::string tail = transcript_.last(last);
  if (!tail.empty() && !outputAtLineStart_) tail.insert(0, "\n");
  if (!tail.empty() && tail.back() != '\n') tail += '\n';
  send(tail);
  if (!outputAtLineStart_) send("\n");
  send(stream_);
  stream_.clear();
  signals::closePipe();
  return writeError_;
}

}  // namespace

std::unique_ptr<RunHost> makePlainHost() {
  const Charset charset = sys::localeCharset();
  struct termios modes {};
  const bool echoes = sys::getModes(STDIN_FILENO, modes) && (modes.c_lflag & ECHO) != 0;
  return std::make_unique<PlainHost>(charset, echoes);
}

}  // namespace legwise

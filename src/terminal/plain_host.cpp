// The plain line host. It changes no terminal mode: the answer is typed
// with the terminal's own line editing (canonical mode) and echo, and is
// then handed to the console's line editor as keys, so every refusal and
// re-ask is the full-screen form's. Before every line is read, the
// transcript of what the screen gained is written to stdout. Ctrl+C reaches
// it as SIGINT through a self-pipe and is a break at the wait.
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

#include "legwise/screen/cp437.hpp"
#include "legwise/terminal/key_decoder.hpp"
#include "legwise/terminal/plain.hpp"
#include "system_calls.hpp"

namespace legwise {

namespace {

int gBreakPipe = -1;

void onInterrupt(int) {
  const int saved = errno;
  const char c = 'i';
  if (gBreakPipe >= 0) sys::writeAll(gBreakPipe, &c, 1);
  errno = saved;
}

class PlainHost : public ConsoleHost {
 public:
  PlainHost(bool utf8, bool echoes)
      : transcript_(utf8), decoder_(utf8), utf8_(utf8), echoes_(echoes) {
    if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) == 0) {
      gBreakPipe = pipe_[1];
    } else {
      sys::report("pipe");
    }
    if (!sys::handle(SIGINT, onInterrupt)) sys::report("sigaction");
    if (!sys::handle(SIGPIPE, SIG_IGN)) sys::report("sigaction");
  }
  ~PlainHost() override {
    gBreakPipe = -1;
    if (pipe_[0] >= 0) {
      close(pipe_[0]);
      close(pipe_[1]);
    }
  }
  PlainHost(const PlainHost&) = delete;
  PlainHost& operator=(const PlainHost&) = delete;

  Key readKey(const Screen& frame) override;
  // A break throws away the rest of what was typed.
  void discardTypeAhead() override { decoder_.clear(); }
  // No "Hit any key to return to system": a break ends at once.
  bool redirected() const override { return true; }

  // The last of the transcript, then the text stream; false, with the
  // error told, when some output could not be written.
  bool finish(const Screen& last, const std::string& stream);

 private:
  void send(std::string_view bytes);
  // Waits for more input or a break; false at the input's end.
  bool fill();

  PlainTranscript transcript_;
  KeyDecoder decoder_;
  bool utf8_;
  bool echoes_;
  std::string echo_;  // the line typed so far, where the terminal does not echo it
  int pipe_[2] = {-1, -1};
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
    struct pollfd p[2] = {{STDIN_FILENO, POLLIN, 0}, {pipe_[0], POLLIN, 0}};
    if (sys::pollFor(p, 2, -1) < 0) return false;
    if ((p[1].revents & POLLIN) != 0) {
      char drained[16];
      while (sys::readSome(pipe_[0], drained, sizeof drained) > 0) {
      }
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
    if (!echoes_) appendGlyph(echo_, k.ch, utf8_);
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

bool PlainHost::finish(const Screen& last, const std::string& stream) {
  std::string tail = transcript_.last(last);
  if (!tail.empty() && !outputAtLineStart_) tail.insert(0, "\n");
  if (!tail.empty() && tail.back() != '\n') tail += '\n';
  send(tail);
  if (!outputAtLineStart_) send("\n");
  send(stream);
  return sys::reportWriteError(writeError_);
}

}  // namespace

int runPlain(const std::function<void(Console&, const TextOut&)>& program) {
  const bool utf8 = sys::utf8Locale();
  struct termios modes {};
  const bool echoes = sys::getModes(STDIN_FILENO, modes) && (modes.c_lflag & ECHO) != 0;
  PlainHost host(utf8, echoes);
  Console console(host);
  std::string stream;  // the results, after the transcript
  const TextOut out = [&stream](std::string_view bytes) { stream += bytes; };
  int status = 0;
  try {
    program(console, out);
  } catch (const ProgramExit& e) {
    status = e.status;
  }
  if (!host.finish(console.screen(), stream) && status == 0) status = 1;
  return status;
}

}  // namespace legwise

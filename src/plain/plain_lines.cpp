// The plain line host's logic; see the header.
#include "legwise/plain/plain_lines.hpp"

#include <utility>

#include "legwise/screen/cp437.hpp"

namespace legwise {

// The first block of a key file is read before anything is said: an input
// that cannot be read writes nothing on stdout.
void PlainLines::awaitStart() {
  static const Screen kNoFrame;
  if (!keysFromFile_ || keyFile_.started() || breakPending_) return;
  if (!keyFile_.start(kNoFrame)) breakPending_ = true;
}

void PlainLines::send(std::string_view bytes) {
  awaitStart();
  if (bytes.empty() || withheld_) return;
  const int error = write(bytes);
  if (error != 0 && writeError_ == 0) writeError_ = error;
  outputAtLineStart_ = bytes.back() == '\n';
}

bool PlainLines::fill() {
  for (;;) {
    char buffer[4096];
    const BlockRead read = readInput(buffer, sizeof buffer);
    if (read.outcome == BlockRead::Outcome::Break) {
      breakPending_ = true;
      return true;
    }
    if (read.outcome == BlockRead::Outcome::Bytes && read.count > 0) {
      decoder_.feed(std::string_view(buffer, read.count));
      if (decoder_.hasKey()) return true;
    }
    if (read.outcome == BlockRead::Outcome::Bytes) continue;
    decoder_.timeout();  // a lone Esc at the very end
    return decoder_.hasKey();
  }
}

Key PlainLines::readKey(const Screen& frame) {
  if (lineStart_) {
    // A line's input begins: what the screen gained, the question last.
    send(transcript_.next(frame));
    lineStart_ = false;
  }
  if (keysFromFile_) {
    awaitStart();
    if (std::exchange(breakPending_, false)) return Key{KeyKind::Break, 0};
    const Key k = keyFile_.next(frame);
    if (k.kind == KeyKind::Enter) lineStart_ = true;
    return k;
  }
  return typedKey();
}

Key PlainLines::typedKey() {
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
    // it, the transcript shows it as a terminal would, so it reads the
    // same either way.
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

// A line from a file is written as the form took it (its first 255
// characters, Backspace and Esc applied), where the terminal would have
// echoed it, and is not said again.
void PlainLines::entered(const Field& field, std::string_view line, const Screen& screen) {
  (void)field;
  (void)screen;
  if (!keysFromFile_) return;
  std::string echo;
  for (const char c : line) {
    const auto ch = static_cast<std::uint8_t>(c);
    transcript_.echoed(ch);
    appendGlyph(echo, ch, charset_);
  }
  echo += '\n';
  send(echo);
}

int PlainLines::finish(const Screen& last, int /*status*/) {
  if (withheld_) return writeError_;
  std::string tail = transcript_.last(last);
  if (!tail.empty() && !outputAtLineStart_) tail.insert(0, "\n");
  if (!tail.empty() && tail.back() != '\n') tail += '\n';
  send(tail);
  if (!outputAtLineStart_) send("\n");
  send(stream_);
  stream_.clear();
  return writeError_;
}

}  // namespace legwise

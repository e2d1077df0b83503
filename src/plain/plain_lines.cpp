// The plain line host's logic; see the header.
#include "legwise/plain/plain_lines.hpp"

#include "legwise/screen/cp437.hpp"

namespace legwise {

void PlainLines::send(std::string_view bytes) {
  if (bytes.empty()) return;
  const int error = write(bytes);
  if (error != 0 && writeError_ == 0) writeError_ = error;
  outputAtLineStart_ = bytes.back() == '\n';
}

bool PlainLines::fill() {
  for (;;) {
    std::string bytes;
    const Input input = readInput(bytes);
    if (input == Input::Break) {
      breakPending_ = true;
      return true;
    }
    if (input == Input::Bytes) {
      decoder_.feed(bytes);
      if (decoder_.hasKey()) return true;
      continue;
    }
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

int PlainLines::finish(const Screen& last, int /*status*/) {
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

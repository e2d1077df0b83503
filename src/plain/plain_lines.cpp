// The plain line host's logic; see the header.
#include "legwise/plain/plain_lines.hpp"

#include "legwise/console/key_file.hpp"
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
    if (!started_ && !takeStart(bytes, input == Input::Ended)) continue;
    if (!bytes.empty()) {
      decoder_.feed(bytes);
      if (decoder_.hasKey()) return true;
    }
    if (input == Input::Bytes) continue;
    decoder_.timeout();  // a lone Esc at the very end
    return decoder_.hasKey();
  }
}

// The first bytes are held until they tell whether a byte order mark
// begins the keys; then they are handed on, without the mark.
bool PlainLines::takeStart(std::string& bytes, bool ended) {
  start_ += bytes;
  bytes.clear();
  const KeysStart start = keysStart(start_, ended);
  if (start == KeysStart::Undecided) return false;
  started_ = true;
  if (start == KeysStart::Utf16Le || start == KeysStart::Utf16Be) refuseEncoding(start);
  bytes = start_.substr(start == KeysStart::Utf8Mark ? kUtf8MarkLength : 0);
  start_.clear();
  return true;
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

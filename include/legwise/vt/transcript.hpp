// The plain transcript, for screen readers and dumb terminals: no cursor
// addressing, no colours, no escape sequence, only lines of text. Pure: at
// every wait for a line it turns what the screen model gained since the
// last wait into text, and the host writes it.
#pragma once

#include <cstdint>
#include <string>

#include "legwise/screen/cp437.hpp"
#include "legwise/screen/screen.hpp"

namespace legwise {

class PlainTranscript {
 public:
  explicit PlainTranscript(Charset charset) : charset_(charset) {}
  // The rows that changed since the last call, each from its first to its
  // last changed character, trimmed, top to bottom, rows that only lost text left out;
  // the cursor's row last and cut at the cursor, so that a prompt ends the
  // text. Only characters count, not colours. A row that lost text but
  // still holds some is said whole; when nothing changed at all (a field
  // asked again), the last line said is said again.
  std::string next(const Screen& frame);
  // The same for the last screen, at the end: nothing is asked again.
  std::string last(const Screen& frame);
  // A character the terminal echoed as the user typed it at the prompt:
  // already on the user's screen, so not told again.
  void echoed(std::uint8_t ch);

 private:
  std::string changes(const Screen& frame, bool askAgain);

  Charset charset_;
  Screen last_;
  std::string lastSaid_;
  int echoRow_ = 1;
  int echoColumn_ = 1;
};

}  // namespace legwise

// The words of the form, for screen readers, dumb terminals and the web
// page's live region: no cursor addressing, no colours, no escape sequence,
// only lines of text. Pure: it is told of each read (the field and where
// its prompt starts) and each clear, and at the first wait of every line
// it turns what the screen gained since it last spoke into lines:
//   - rows of numbers said with the labels that head them ("24h 22, min
//     30, Grx 27"), the labels not said again on their own;
//   - every other new text as its row shows it, top to bottom;
//   - why the last answer is asked again, where the screen does not say;
//   - the question last, in the form's own words ("Start time, Hour? "),
//     in place of the prompt's blank.
// What a clear takes away before any wait showed it (the "Bad Input" of a
// refused zone) is said at the clear.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "legwise/console/field.hpp"
#include "legwise/screen/cp437.hpp"
#include "legwise/screen/screen.hpp"

namespace legwise {

class PlainTranscript {
 public:
  explicit PlainTranscript(Charset charset) : charset_(charset) {}
  // A read of the field begins; its prompt starts where the screen has the
  // cursor.
  void reading(const Field& field, const Screen& screen);
  // What the screen shows that was never said, before it is cleared.
  std::string clearing(const Screen& screen);
  // At the first wait of a line: what the screen gained, then the question.
  std::string next(const Screen& frame);
  // The same for the last screen, at the end: nothing is asked.
  std::string last(const Screen& frame);
  // A character the terminal echoed as the user typed it: already on the
  // user's screen, so not told again.
  void echoed(std::uint8_t ch);
  // The line was entered: the answer the user typed, as the screen shows
  // it, is not told again.
  void entered(const Screen& screen);

  // Words about the answer just refused, which the screen does not show:
  // said, a line of their own, just before the next question.
  void note(std::string_view words) {
    notes_.append(words);
    notes_ += '\n';
  }

  // The question of a field in the form's words: "Start time, Hour? ".
  static std::string question(const Field& field);

 private:
  std::string changes(const Screen& frame, bool ask);

  Charset charset_;
  Screen last_;
  Field field_;
  bool asking_ = false;  // a read began and its question is not said yet
  int promptRow_ = 0;
  int promptColumn_ = 0;
  int echoRow_ = 1;
  int echoColumn_ = 1;
  std::string notes_;  // in the console's character set, not said yet
};

}  // namespace legwise

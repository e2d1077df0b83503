// The lines a console accepts, kept by the id of the field each read named:
// a script's view of the answers, as typed, an answer asked again in place
// of the one before. Keeping one is two stores where the read is, no call
// to an observer for every line. A line
// is kept as the console's own bytes while those stand, and copied into
// room of its own once the console is about to ask its host for keys,
// which may move them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace legwise {

class AnswerLog {
 public:
  // Fields with ids below this are kept; others are no answers of interest.
  static constexpr std::size_t kFields = 16;
  static constexpr std::size_t kRoom = 256;  // more than the longest line read

  struct Answer {
    std::string_view line;
    std::size_t number = 0;  // its number among the lines read, from 1; 0: not answered yet
  };

  virtual ~AnswerLog() = default;

  // `id` below kFields, which the console tests where it reads.
  void keep(std::uint8_t id, std::string_view line, std::size_t number) {
    answers_[id] = {line, number};
  }
  // The field's latest answer; `id` below kFields.
  const Answer& answer(std::uint8_t id) const { return answers_[id]; }

  // A read is about to ask the host for keys: the lines kept so far are
  // copied, since the console's may change from here on. Where a person
  // types the keys (`typed`: they come from no file), a log that holds
  // output back passes it on here too, since they may be waiting for what
  // the answers before made.
  virtual void awaitingKeys(bool typed) {
    (void)typed;
    keepInRoom();
  }

 protected:
  void keepInRoom();

 private:
  std::array<Answer, kFields> answers_{};
  std::array<std::array<char, kRoom>, kFields> rooms_{};
};

}  // namespace legwise

// The results stream for scripts: a header, then one tab-separated line for
// every cycle that reaches the duration stage, with the answers as typed and
// each value as the screen shows it (number display format, trimmed), or an
// empty field where the screen shows nothing.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "legwise/calculator/control.hpp"
#include "legwise/calculator/form_fields.hpp"
#include "legwise/console/console.hpp"
#include "legwise/console/number_format.hpp"

namespace legwise {

inline constexpr std::string_view kResultsHeader =
    "start\tend\tday\tdif\thrs\tmins\tdays\tdayhrs\toutcome\n";

class ResultsWriter : public AnswerObserver, public CycleObserver {
 public:
  // Lines go to `out` in blocks, the header first: before every read that
  // may wait for keys (so that whoever types them sees each line as soon
  // as it is made) and when the writer ends, however the run ends.
  explicit ResultsWriter(std::function<void(std::string_view)> out);
  ~ResultsWriter() override;
  ResultsWriter(const ResultsWriter&) = delete;
  ResultsWriter& operator=(const ResultsWriter&) = delete;

  void answered(const Field& field, std::string_view line) override;
  void awaitingKeys() override;
  void durationReached(const CycleState& state, EndOrder order) override;
  // The lines held so far, to `out` now.
  void flush();

 private:
  static constexpr std::size_t kAnswerRoom = 256;  // a typed line and its blank

  // The answers of one form as the stream shows them: hour, minute, a/p and
  // zone as typed, blanks trimmed, one blank between each. A form asks its
  // fields in this order (an answer asked again replaces the one before, a
  // refused zone starts the cycle again at the hour), so an answer stands in
  // place of its field's and ends the text there until the next comes.
  // Each answer is held as the console's line itself while that stands, and
  // copied only once the console says it may change: a cycle's line is
  // made once, from the lines as they were read.
  class FormAnswers {
   public:
    void set(std::size_t field, std::string_view answer) {
      answers_[field] = answer;
      count_ = field + 1;
    }
    // The answers from here on in room of their own.
    void keep();
    std::size_t count() const { return count_; }
    std::string_view answer(std::size_t field) const { return answers_[field]; }

   private:
    std::array<std::string_view, 4> answers_{};
    std::size_t count_ = 0;  // the fields up to the last one set
    std::array<std::array<char, kAnswerRoom>, 4> kept_{};
  };

  FormAnswers start_;
  FormAnswers end_;
  // Lines are made in place in a block that holds many: room for the
  // longest line (two forms' answers, six numbers, tabs, the outcome) is
  // kept free at its end.
  static constexpr std::size_t kMaxLine = kAnswerRoom * 8 + kMaxNumberText * 6 + 32;
  // 64 KiB of lines go out at once, as hosts write a file's text.
  static constexpr std::size_t kLines = 65536;
  static constexpr std::size_t kBlock = kLines + kMaxLine;
  std::unique_ptr<char[]> block_{new char[kBlock]};
  std::size_t held_ = 0;  // the bytes of whole lines in block_
  std::function<void(std::string_view)> out_;
};

}  // namespace legwise

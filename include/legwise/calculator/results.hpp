// The results stream for scripts: a header, then one tab-separated line for
// every cycle that reaches the duration stage, with the answers as typed and
// each value as the screen shows it (number display format, trimmed), or an
// empty field where the screen shows nothing.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

#include "legwise/calculator/control.hpp"
#include "legwise/calculator/form_fields.hpp"
#include "legwise/console/answer_log.hpp"
#include "legwise/console/console.hpp"
#include "legwise/console/number_format.hpp"

namespace legwise {

inline constexpr std::string_view kResultsHeader =
    "start\tend\tday\tdif\thrs\tmins\tdays\tdayhrs\toutcome\n";

class ResultsWriter : public AnswerLog, public CycleObserver {
 public:
  // Lines go to `out` in blocks, the header first: before every read that
  // asks the host for keys a person types (so that they see each line as
  // soon as it is made), and when the writer ends, however the run ends.
  explicit ResultsWriter(std::function<void(std::string_view)> out);
  ~ResultsWriter() override;
  ResultsWriter(const ResultsWriter&) = delete;
  ResultsWriter& operator=(const ResultsWriter&) = delete;

  void awaitingKeys(bool typed) override;
  void durationReached(const CycleState& state, EndOrder order) override;
  // The lines held so far, to `out` now.
  void flush();

 private:
  // Lines are made in place in a block that holds many: room for the
  // longest line (two forms' answers, six numbers, tabs, the outcome) is
  // kept free at its end.
  static constexpr std::size_t kMaxLine = kRoom * 8 + kMaxNumberText * 6 + 32;
  // 64 KiB of lines go out at once, as hosts write a file's text.
  static constexpr std::size_t kLines = 65536;
  static constexpr std::size_t kBlock = kLines + kMaxLine;
  std::unique_ptr<char[]> block_{new char[kBlock]};
  std::size_t held_ = 0;  // the bytes of whole lines in block_
  std::function<void(std::string_view)> out_;
};

}  // namespace legwise

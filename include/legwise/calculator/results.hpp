// The results stream for scripts: a header, then one tab-separated line for
// every cycle that reaches the duration stage, with the answers as typed and
// each value as the screen shows it (number display format, trimmed), or an
// empty field where the screen shows nothing.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "legwise/calculator/control.hpp"
#include "legwise/console/console.hpp"
#include "legwise/console/number_format.hpp"

namespace legwise {

inline constexpr std::string_view kResultsHeader =
    "start\tend\tday\tdif\thrs\tmins\tdays\tdayhrs\toutcome\n";

class ResultsWriter : public AnswerObserver, public CycleObserver {
 public:
  // Lines go to `out` as they are made, the header first.
  explicit ResultsWriter(std::function<void(std::string_view)> out);

  void answered(int row, int column, std::string_view line) override;
  void durationReached(const CycleState& state, EndOrder order) override;

  // An answer as typed, blanks trimmed: at most a line's 255 characters.
  struct Answer {
    std::array<char, 256> text{};
    std::size_t length = 0;
    std::string_view view() const { return {text.data(), length}; }
  };

 private:
  // The answers of the two forms, in the order hour, minute, a/p, zone.
  Answer start_[4];
  Answer end_[4];
  // Room for the longest line: eight answers, six numbers, tabs, outcome.
  std::array<char, 8 * 256 + 6 * kMaxNumberText + 32> line_;
  std::function<void(std::string_view)> out_;
};

}  // namespace legwise

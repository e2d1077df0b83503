// The flight from the arguments. Each answer becomes the line a key file
// would hold for it (a time gives three: hour, minute, a/p), and the lines
// go to the whole calculator, with the results stream where asked for. The
// run ends where the form first refuses an answer (a usage error), once it
// has shown the duration, or at the pause after the notice of an end that
// is not later than the start.
#include "flight_arguments.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "legwise/calculator/control.hpp"
#include "legwise/calculator/refusals.hpp"
#include "legwise/calculator/results.hpp"
#include "legwise/console/key_file.hpp"
#include "legwise/console/run.hpp"

namespace legwise {

namespace {

constexpr int kUsage = 2;
constexpr std::size_t kAnswers = 5;
constexpr std::array<std::string_view, kAnswers> kNames = {"start time", "start zone", "ending day",
                                                           "end time", "end zone"};
// The argument that each of the form's nine lines comes from.
constexpr std::array<std::size_t, 9> kArgumentOfLine = {0, 0, 0, 1, 2, 3, 3, 3, 4};

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// H:MM with a or p (am, pm, either case): the hour's, the minute's and the
// a/p lines, each followed by its line end. The hour and the minute are
// judged by the form.
bool timeLines(std::string_view time, std::string& lines) {
  const std::size_t colon = time.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon > 2) return false;
  const std::string_view hour = time.substr(0, colon);
  const std::string_view rest = time.substr(colon + 1);
  if (rest.size() < 3 || !isDigit(rest[0]) || !isDigit(rest[1])) return false;
  for (char c : hour) {
    if (!isDigit(c)) return false;
  }
  const std::string_view mark = rest.substr(2);
  const char m = mark[0];
  if (m != 'a' && m != 'p' && m != 'A' && m != 'P') return false;
  if (mark.size() > 2 || (mark.size() == 2 && mark[1] != 'm' && mark[1] != 'M')) return false;
  lines.append(hour).append("\n").append(rest.substr(0, 2)).append("\n");
  lines.append(1, m).append("\n");
  return true;
}

// A zone or a day as one line: no byte in it may end a line or edit it.
bool answerLine(std::string_view answer, std::string& lines) {
  for (char c : answer) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 32 || b == 127) return false;
  }
  lines.append(answer).append("\n");
  return true;
}

// The answers' keys, as a key file of them would give them.
class AnswersHost : public RunHost {
 public:
  explicit AnswersHost(std::string_view lines) : keys_(fileKeys(lines)) {}
  Key readKey(const Screen&) override {
    return next_ < keys_.size() ? keys_[next_++] : Key{KeyKind::EndOfInput, 0};
  }
  bool redirected() const override { return true; }
  bool keysFromFile() const override { return true; }
  void text(std::string_view bytes) override { text_.append(bytes); }
  const std::string& textWritten() const { return text_; }

 private:
  std::vector<Key> keys_;
  std::size_t next_ = 0;
  std::string text_;
};

// Ends the run at the first refusal or at the cycle's duration, whichever
// comes first; the results stream, where there is one, is told first.
class OneFlight : public CycleObserver, public RefusalObserver {
 public:
  // The results stream, told of the duration before the run ends.
  void streamTo(CycleObserver* results) { results_ = results; }
  void durationReached(const CycleState& state, EndOrder order) override {
    if (results_ != nullptr) results_->durationReached(state, order);
    reached_ = true;
    order_ = order;
    days_ = state.hrs > 24.0F;
    // A duration is shown by now; a notice is yet to be, and the run ends
    // at its pause, where the answers have run out.
    if (order == EndOrder::Later) throw ProgramExit{0};
  }
  void refused(const Field& field, std::string_view line, Refusal why,
               std::size_t lineNumber) override {
    (void)line;
    refusal_ = Refused{field, why, lineNumber};
    throw ProgramExit{kUsage};
  }

  struct Refused {
    Field field;
    Refusal why;
    std::size_t lineNumber;
  };
  std::optional<Refused> refusal_;
  bool reached_ = false;
  EndOrder order_ = EndOrder::Later;
  bool days_ = false;

 private:
  CycleObserver* results_ = nullptr;
};

std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') + 1 - first));
}

// The result in the form's words: the Duration line (and the days block
// beside it), or the notice's lines.
std::string shownResult(const Screen& screen, const OneFlight& flight) {
  if (flight.order_ != EndOrder::Later) {
    std::string lines;
    for (int row = 11; row <= 19; ++row) {
      const std::string line = trimmed(screen.text(row));
      if (!line.empty()) lines += line + "\n";
    }
    return lines;
  }
  // Up to the Again prompt's column.
  std::string lines = trimmed(screen.text(11).substr(28, 36)) + "\n";
  if (flight.days_) {
    for (int row = 7; row <= 9; ++row) {
      lines += trimmed(screen.text(row).substr(63));
      lines += row < 9 ? "  " : "\n";
    }
  }
  return lines;
}

FlightRun usage(std::string error) {
  return FlightRun{kUsage, {}, std::move(error)};
}

}  // namespace

FlightRun runFlight(const std::vector<std::string>& operands, bool results) {
  // Too many first: with one too many, each answer after the extra one
  // would be taken for the one before it.
  if (operands.size() > kAnswers) {
    return usage("extra operand '" + operands.back() +
                 "' (five are asked: start time, start zone, ending day, end time, end zone)");
  }
  std::string lines;
  for (std::size_t i = 0; i < operands.size() && i < kAnswers; ++i) {
    const bool time = i == 0 || i == 3;
    if (!(time ? timeLines(operands[i], lines) : answerLine(operands[i], lines))) {
      std::string error = "invalid " + std::string(kNames[i]) + " '" + operands[i] + "'";
      if (time) error += " (a time is H:MM with a or p, as 10:30p)";
      return usage(error);
    }
  }
  if (operands.size() < kAnswers) {
    return usage("missing " + std::string(kNames[operands.size()]) + " after '" + operands.back() +
                 "'");
  }

  AnswersHost host(lines);
  OneFlight flight;
  const RunOutcome outcome = runOn(host, [&](Console& console, const TextOut& out) {
    CycleState state;
    // Its line is passed on when it ends, with the run.
    std::optional<ResultsWriter> writer;
    if (results) {
      writer.emplace(out);
      console.logAnswers(&*writer);
      flight.streamTo(&*writer);
    }
    console.observeRefusals(&flight);
    runProgram(console, state, &flight);
  });
  if (flight.refusal_) {
    const OneFlight::Refused& r = *flight.refusal_;
    const std::size_t argument =
        kArgumentOfLine[std::min(r.lineNumber, kArgumentOfLine.size()) - 1];
    std::string error = std::string(kNames[argument]) + " '" + operands[argument] + "' refused: ";
    if (argument == 0 || argument == 3) error += std::string(refusedFieldName(r.field)) + " ";
    return usage(error + std::string(refusalReason(r.field, r.why)));
  }
  if (!flight.reached_) return FlightRun{outcome.status, {}, {}};
  return FlightRun{0, results ? host.textWritten() : shownResult(outcome.last, flight), {}};
}

}  // namespace legwise

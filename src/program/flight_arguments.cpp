// The flight from the arguments. Each answer becomes the line a key file
// would hold for it (a time gives three: hour, minute, a/p), and the lines
// go to the whole calculator, with the results stream where asked for. The
// run ends where the form first refuses an answer (a usage error), or once
// it has compared the end with the start: with the duration shown, or with
// none where the end is not later (the results stream has its line then
// all the same).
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
constexpr int kNoDuration = 1;
constexpr std::size_t kAnswers = 5;
constexpr std::array<std::string_view, kAnswers> kNames = {"start time", "start zone", "ending day",
                                                           "end time", "end zone"};
// The argument that each of the form's nine lines comes from.
constexpr std::array<std::size_t, 9> kArgumentOfLine = {0, 0, 0, 1, 2, 3, 3, 3, 4};

constexpr std::string_view kTimeTakes =
    " (a time is H:MM with a or p, as 10:30p; an hour with a or p, as 10p; or H:MM on the "
    "24-hour clock, as 22:30)";
constexpr std::string_view kZoneTakes =
    " (a zone is ADT, AST, EDT, EST, CDT, CST, MDT, MST, PDT, PST or HST, in capitals or small "
    "letters, or a signed number of hours from -12 to +12)";
constexpr std::string_view kDayTakes =
    " (a day is a whole number from 1 to 365: 1 the starting day, 2 the next)";
constexpr int kMostDays = 365;
constexpr int kNoon = 12;
constexpr int kHoursOfDay = 24;

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

bool allDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

// The argument without the blanks and tabs around it.
std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

// a or p, alone or with m (am, pm, either case): its letter, else 0.
char meridiemOf(std::string_view mark) {
  if (mark.empty() || mark.size() > 2) return 0;
  const char m = mark[0];
  if (m != 'a' && m != 'p' && m != 'A' && m != 'P') return 0;
  if (mark.size() == 2 && mark[1] != 'm' && mark[1] != 'M') return 0;
  return m;
}

// A time's three lines, the hour's, the minute's and the a/p's, each
// followed by its line end. With a or p, the hour and the minute are
// judged by the form; on the 24-hour clock the hour is turned into the
// form's own (0 is 12 a, 12 is 12 p, 13 to 23 are 1 p to 11 p) and only
// the minute is left to the form.
bool timeLines(std::string_view time, std::string& lines) {
  const std::size_t colon = time.find(':');
  std::size_t hourDigits = 0;
  while (hourDigits < time.size() && isDigit(time[hourDigits])) ++hourDigits;
  if (hourDigits == 0 || hourDigits > 2) return false;
  const std::string_view hour = time.substr(0, hourDigits);
  if (colon == std::string_view::npos) {
    // An hour alone: 10p is 10:00p.
    const char m = meridiemOf(time.substr(hourDigits));
    if (m == 0) return false;
    lines.append(hour).append("\n00\n").append(1, m).append("\n");
    return true;
  }
  if (colon != hourDigits) return false;
  const std::string_view minute = time.substr(colon + 1, 2);
  if (minute.size() != 2 || !allDigits(minute)) return false;
  const std::string_view mark = time.substr(colon + 3);
  if (!mark.empty()) {
    const char m = meridiemOf(mark);
    if (m == 0) return false;
    lines.append(hour).append("\n").append(minute).append("\n").append(1, m).append("\n");
    return true;
  }
  const int h24 = std::stoi(std::string(hour));
  if (h24 >= kHoursOfDay) return false;
  const int h12 = h24 % kNoon == 0 ? kNoon : h24 % kNoon;
  lines.append(std::to_string(h12)).append("\n").append(minute).append("\n");
  lines.append(h24 < kNoon ? "a\n" : "p\n");
  return true;
}

// A zone as one line: no byte in it may end a line or edit it.
bool zoneLine(std::string_view zone, std::string& lines) {
  for (char c : zone) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 32 || b == 127) return false;
  }
  lines.append(zone).append("\n");
  return true;
}

// The ending day as the form's line: a whole number from 1 to 365, its
// value in `day`.
bool dayLine(std::string_view text, std::string& lines, int& day) {
  if (!allDigits(text)) return false;
  const std::size_t first = std::min(text.find_first_not_of('0'), text.size());
  if (text.size() - first > 3) return false;
  day = first == text.size() ? 0 : std::stoi(std::string(text.substr(first)));
  if (day < 1 || day > kMostDays) return false;
  lines.append(text).append("\n");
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
    // A duration is shown by now; an end not later than the start has
    // none, and the form's notice would tell of a prompt that the command
    // line has not got.
    throw ProgramExit{order == EndOrder::Later ? 0 : kNoDuration};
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

// The result in the form's words: the Duration line, and beside it the
// days block beyond 24 hours.
std::string shownResult(const Screen& screen, const OneFlight& flight) {
  // Up to the Again prompt's column.
  std::string lines = std::string(trimmed(screen.text(11).substr(28, 36))) + "\n";
  if (flight.days_) {
    for (int row = 7; row <= 9; ++row) {
      lines += trimmed(screen.text(row).substr(63));
      lines += row < 9 ? "  " : "\n";
    }
  }
  return lines;
}

FlightRun usage(std::string error) {
  return FlightRun{kUsage, {}, std::move(error), {}};
}

}  // namespace

FlightRun runFlight(const std::vector<std::string>& operands, bool results, CharsetGetter charset) {
  const auto named = [&](std::size_t i) {
    return std::string(kNames[i]) + " " + quoted(operands[i], charset);
  };
  // Too many first: with one too many, each answer after the extra one
  // would be taken for the one before it.
  if (operands.size() > kAnswers) {
    return usage("extra operand " + quoted(operands[kAnswers], charset) +
                 " (five are asked: start time, start zone, ending day, end time, end zone)");
  }
  std::string lines;
  int day = 0;
  for (std::size_t i = 0; i < operands.size() && i < kAnswers; ++i) {
    const std::string_view answer = trimmed(operands[i]);
    if (i == 0 || i == 3) {
      if (!timeLines(answer, lines)) return usage("invalid " + named(i) + std::string(kTimeTakes));
    } else if (i == 2) {
      if (!dayLine(answer, lines, day))
        return usage("invalid " + named(i) + std::string(kDayTakes));
    } else if (!zoneLine(answer, lines)) {
      return usage("invalid " + named(i) + std::string(kZoneTakes));
    }
  }
  if (operands.size() < kAnswers) {
    return usage("missing " + std::string(kNames[operands.size()]) + " after " +
                 quoted(operands.back(), charset));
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
    std::string error = named(argument) + " refused: ";
    if (argument == 0 || argument == 3) error += std::string(refusedFieldName(r.field)) + " ";
    error += refusalReason(r.field, r.why);
    if (argument == 1 || argument == 4) error += kZoneTakes;
    if (argument == 2) error += kDayTakes;
    return usage(error);
  }
  if (!flight.reached_) return FlightRun{outcome.status, {}, {}, {}};
  std::string output = results ? host.textWritten() : std::string();
  if (flight.order_ != EndOrder::Later) {
    return FlightRun{kNoDuration,
                     output,
                     {},
                     std::string(flight.order_ == EndOrder::Same ? "the end is the same as"
                                                                 : "the end is earlier than") +
                         " the start on ending day " + std::to_string(day) +
                         " (1 is the starting day, 2 the next)"};
  }
  if (!results) output = shownResult(outcome.last, flight);
  return FlightRun{0, output, {}, {}};
}

}  // namespace legwise

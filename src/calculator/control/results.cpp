// The results stream. The answers are kept by the field each read named
// (an answer asked again replaces the one before), the values are taken
// from the CycleState the stages left, in the same number display format
// the screen uses, and shown or left empty by the same conditions as the
// result columns.
#include "legwise/calculator/results.hpp"

#include <algorithm>
#include <cstring>

#include "legwise/console/number_format.hpp"
#include "legwise/screen/always_inline.hpp"
#include "legwise/screen/short_text.hpp"

namespace legwise {

namespace {

// A form's four fields have ids in a row, and every field's id is kept.
static_assert(static_cast<int>(FormField::StartZone) - static_cast<int>(FormField::StartHour) == 3);
static_assert(static_cast<int>(FormField::EndZone) - static_cast<int>(FormField::EndHour) == 3);
static_assert(kFormFields <= AnswerLog::kFields);

std::string_view trimBlanks(std::string_view text) {
  std::size_t first = 0;
  std::size_t end = text.size();
  while (first < end && text[first] == ' ') ++first;
  while (end > first && text[end - 1] == ' ') --end;
  return text.substr(first, end - first);
}

// An answer as the line shows it: its blanks at either end trimmed.
[[gnu::noinline]] std::size_t putTrimmed(char* out, std::string_view answer) {
  const std::string_view text = trimBlanks(answer);
  if (!text.empty()) std::memcpy(out, text.data(), text.size());
  return text.size();
}

// Nearly every answer is a short text with no blank at either end, copied
// inline (the test's reads are the copy's); any other answer apart.
LEGWISE_ALWAYS_INLINE inline std::size_t putAnswer(char* out, std::string_view answer) {
  const std::size_t n = answer.size();
  if (isShortText(n)) [[likely]] {
    if (answer[0] != ' ' && answer[n - 1] != ' ') [[likely]] {
      copyShortText(out, answer);
      return n;
    }
  }
  return putTrimmed(out, answer);
}

// A line made in place: the block keeps room for the longest line (two
// forms of four answers, six numbers, the tabs and the outcome) free, so
// no piece checks for room.
class LineMaker {
 public:
  explicit LineMaker(char* out) : start_(out), end_(out) {}
  void put(char c) { *end_++ = c; }
  void put(std::string_view text) {
    std::memcpy(end_, text.data(), text.size());
    end_ += text.size();
  }
  // The answers of a form's four fields (hour, minute, a/p, zone, their
  // ids in a row from `first`) as typed, blanks trimmed, one blank between
  // each. A form asks its fields in this order (an answer asked again
  // replaces the one before, a refused zone starts the cycle again at the
  // hour), so each answer of the latest round is later than the one before
  // it, and the first that is not (or none) ends the text: a field asked
  // again ends it at itself until the next comes.
  void putForm(const AnswerLog& log, FormField first) {
    const auto id = static_cast<std::uint8_t>(first);
    const AnswerLog::Answer* const answers = &log.answer(id);
    std::size_t count = 0;
    if (answers[0].number != 0) {
      count = 1;
      while (count < 4 && answers[count].number > answers[count - 1].number) ++count;
    }
    // Each answer and a blank after it; the last blank is taken back.
    if (count == 0) return;
    for (std::size_t i = 0; i < count; ++i) {
      end_ += putAnswer(end_, answers[i].line);
      put(' ');
    }
    --end_;
  }
  LEGWISE_ALWAYS_INLINE void putNumber(float value) { end_ += formatNumberTrimmed(value, end_); }
  std::size_t size() const { return static_cast<std::size_t>(end_ - start_); }

 private:
  char* start_;
  char* end_;
};

}  // namespace

ResultsWriter::ResultsWriter(std::function<void(std::string_view)> out) : out_(std::move(out)) {
  out_(kResultsHeader);
}

ResultsWriter::~ResultsWriter() {
  flush();
}

void ResultsWriter::flush() {
  if (held_ == 0) return;
  out_({block_.get(), held_});
  held_ = 0;
}

// The lines kept so far may change, and whoever types the keys may be
// waiting for this line. Keys from a file wait for no one, and the host
// writes a file's text in blocks anyway.
void ResultsWriter::awaitingKeys(bool typed) {
  AnswerLog::awaitingKeys(typed);
  if (typed) flush();
}

void ResultsWriter::durationReached(const CycleState& state, EndOrder order) {
  LineMaker line(block_.get() + held_);
  line.putForm(*this, FormField::StartHour);
  line.put('\t');
  line.putForm(*this, FormField::EndHour);
  line.put('\t');
  line.putNumber(state.day2);
  line.put('\t');
  if (order == EndOrder::Later) {
    line.putNumber(state.dif);
    line.put('\t');
    if (state.dif > 59.0F) line.putNumber(state.hrs);
    line.put('\t');
    line.putNumber(state.mins);
    line.put('\t');
    if (state.hrs > 24.0F) {
      line.putNumber(state.days);
      line.put('\t');
      line.putNumber(state.hoursOfDay);
    } else {
      line.put('\t');
    }
    line.put("\tlater\n");
  } else {
    line.put(order == EndOrder::Same ? "\t\t\t\t\tsame\n" : "\t\t\t\t\tearlier\n");
  }
  held_ += line.size();
  if (held_ >= kLines) flush();
}

}  // namespace legwise

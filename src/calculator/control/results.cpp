// The results stream. The answers are known by the field each read named
// (an answer asked again replaces the one before), the values are taken
// from the CycleState the stages left, in the same number display format
// the screen uses, and shown or left empty by the same conditions as the
// result columns.
#include "legwise/calculator/results.hpp"

#include <algorithm>
#include <cstring>

#include "legwise/console/number_format.hpp"

namespace legwise {

namespace {

[[gnu::noinline]] std::string_view trimBlanks(std::string_view text) {
  std::size_t first = 0;
  std::size_t end = text.size();
  while (first < end && text[first] == ' ') ++first;
  while (end > first && text[end - 1] == ' ') --end;
  return text.substr(first, end - first);
}

// Nearly every answer has no blank at either end: a test each the switch
// inlines, the trimming apart.
std::string_view trimmed(std::string_view text) {
  if (text.empty() || (text.front() != ' ' && text.back() != ' ')) [[likely]]
    return text;
  return trimBlanks(text);
}

// An answer is one to three bytes nearly always: its first, middle and
// last byte, which overlap where it is shorter, are copied with no loop and
// no call (a loop's exit on a length that changes from one answer to the
// next is a branch the processor cannot foresee).
void putAnswer(char* out, std::string_view answer) {
  const std::size_t n = answer.size();
  if (n - 1 < 3) [[likely]] {
    out[0] = answer[0];
    out[n / 2] = answer[n / 2];
    out[n - 1] = answer[n - 1];
  } else if (n > 0) {
    std::memcpy(out, answer.data(), n);
  }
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
  template <typename Answers>
  void putAnswers(const Answers& answers) {
    for (std::size_t i = 0; i < answers.count(); ++i) {
      if (i > 0) put(' ');
      const std::string_view answer = trimmed(answers.answer(i));
      putAnswer(end_, answer);
      end_ += answer.size();
    }
  }
  void putNumber(float value) { end_ += formatNumberTrimmed(value, end_); }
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

void ResultsWriter::FormAnswers::keep() {
  for (std::size_t i = 0; i < count_; ++i) {
    std::array<char, kAnswerRoom>& room = kept_[i];
    const std::string_view answer = answers_[i];
    if (answer.data() == room.data()) continue;  // kept already
    const std::size_t n = std::min(answer.size(), kAnswerRoom);
    std::copy_n(answer.data(), n, room.data());
    answers_[i] = {room.data(), n};
  }
}

// The four fields of each time form, in the order they are asked; the
// other reads are no answers of a time. A switch, each case's field index
// a constant that its set() is made for.
void ResultsWriter::answered(const Field& field, std::string_view line) {
  switch (formField(field)) {
    case FormField::StartHour:
      return start_.set(0, line);
    case FormField::StartMinute:
      return start_.set(1, line);
    case FormField::StartMeridiem:
      return start_.set(2, line);
    case FormField::StartZone:
      return start_.set(3, line);
    case FormField::EndHour:
      return end_.set(0, line);
    case FormField::EndMinute:
      return end_.set(1, line);
    case FormField::EndMeridiem:
      return end_.set(2, line);
    case FormField::EndZone:
      return end_.set(3, line);
    case FormField::EndingDay:
    case FormField::NoticePause:
    case FormField::Again:
      return;
  }
}

// The lines told so far may change, and whoever waits for this line may
// be typing the keys.
void ResultsWriter::awaitingKeys() {
  start_.keep();
  end_.keep();
  flush();
}

void ResultsWriter::durationReached(const CycleState& state, EndOrder order) {
  LineMaker line(block_.get() + held_);
  line.putAnswers(start_);
  line.put('\t');
  line.putAnswers(end_);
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

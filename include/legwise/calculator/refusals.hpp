// The refusals of a run whose keys come from a file, told one line each as
// GNU date -f tells an invalid line: where (the line of the input), what
// (the field and the text as typed), why, and what the form did then.
//   legwise2: line 4: zone 'XYZ' refused: Bad Input; the form starts afresh
// The form itself goes on as it always does; a script learns from these
// lines, and from the exit status, that its answers shifted.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "legwise/console/console.hpp"
#include "legwise/console/quoting.hpp"

namespace legwise {

// The field as the messages name it ("hour", "zone", "ending day").
std::string_view refusedFieldName(const Field& field);
// Why the field did not take the answer: the console's or the form's
// message, or what the field takes where the form says nothing.
std::string_view refusalReason(const Field& field, Refusal why);
// The words of one refusal, the one source of them wherever it is told:
//   zone 'XYZ' refused: Bad Input; the form starts afresh
// with the answer as `quotedAnswer` gives it, its quotes included.
std::string refusalWords(const Field& field, std::string_view quotedAnswer, Refusal why);

class RefusalTeller : public RefusalObserver {
 public:
  // Each message goes to `out` whole, ending in a line feed; the answer in
  // it quoted for stderr in the set that `charset` gives.
  explicit RefusalTeller(std::function<void(std::string_view)> out, CharsetGetter charset = nullptr)
      : out_(std::move(out)), charset_(charset) {}

  void refused(const Field& field, std::string_view line, Refusal why,
               std::size_t lineNumber) override;
  std::size_t count() const { return count_; }

 private:
  std::function<void(std::string_view)> out_;
  CharsetGetter charset_;
  std::size_t count_ = 0;
};

// For whoever listens to the form (--plain, a screen reader): an answer
// asked again, about which the screen says nothing, told in the same
// words before the question comes again (Console::note).
class RefusalSayer : public RefusalObserver {
 public:
  explicit RefusalSayer(Console& console) : console_(console) {}
  void refused(const Field& field, std::string_view line, Refusal why,
               std::size_t lineNumber) override;

 private:
  Console& console_;
};

}  // namespace legwise

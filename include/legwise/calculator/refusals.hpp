// The refusals of a run whose keys come from a file, told one line each as
// GNU date -f tells an invalid line: where (the line of the input), what
// (the field and the text as typed), why, and what the form did then.
//   legwise2: line 4: zone 'XYZ' refused: Bad Input; the form starts afresh
// The form itself goes on as it always does; a script learns from these
// lines, and from the exit status, that its answers shifted.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "legwise/console/console.hpp"

namespace legwise {

// The field as the messages name it ("hour", "zone", "ending day").
std::string_view refusedFieldName(const Field& field);
// Why the field did not take the answer: the console's or the form's
// message, or what the field takes where the form says nothing.
std::string_view refusalReason(const Field& field, Refusal why);

class RefusalTeller : public RefusalObserver {
 public:
  // Each message goes to `out` whole, ending in a line feed.
  explicit RefusalTeller(std::function<void(std::string_view)> out) : out_(std::move(out)) {}

  void refused(const Field& field, std::string_view line, Refusal why,
               std::size_t lineNumber) override;
  std::size_t count() const { return count_; }

 private:
  std::function<void(std::string_view)> out_;
  std::size_t count_ = 0;
};

}  // namespace legwise

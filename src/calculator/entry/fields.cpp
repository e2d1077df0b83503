// The fields that the start and end forms share: hour, minute and a/p, each
// asked again at its own place until its answer passes; and the hand-off
// after an accepted zone to the form that whichEntry names.
#include "fields.hpp"

#include <string_view>

#include "legwise/calculator/entry.hpp"

namespace legwise {

// Texts compare byte by byte (holds), and are stored as views.
using namespace std::string_view_literals;

namespace fields {

namespace {
// A number asked at (row, column) until it is not greater than the limit;
// the question is always asked at least once.
float askUpTo(Console& con, int row, int column, FormField name, float limit) {
  for (;;) {
    con.moveCursor(row, column);
    const float value = con.readNumber(field(name), " ", false);
    if (!(value > limit)) return value;
    con.refuseAnswer(field(name), Refusal::AskedAgain);
  }
}
}  // namespace

float askHour(Console& con, int row, FormField name) {
  return askUpTo(con, row, 1, name, 12.0F);
}

float askMinute(Console& con, int row, FormField name) {
  return askUpTo(con, row, 7, name, 59.0F);
}

// Each answer is judged where it stands in its line; only the one that
// passes is kept.
void askMeridiem(Console& con, int row, FormField name, std::string& meridiem) {
  std::string_view answer;
  for (;;) {
    con.moveCursor(row, 12);
    answer = con.readText(field(name), " ", false);
    if (holds(answer, "a") || holds(answer, "p") || holds(answer, "A") || holds(answer, "P")) break;
    con.refuseAnswer(field(name), Refusal::AskedAgain);
  }
  storeText(meridiem, holds(answer, "a") || holds(answer, "A") ? "a"sv : "p"sv);
}

void continueAfterZone(Console& con, CycleState& state) {
  if (holds(state.whichEntry, "ONE")) {
    showStartRow(con, state);
  } else {
    showEndRow(con, state);
  }
}

}  // namespace fields

}  // namespace legwise

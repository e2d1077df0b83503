// The fields that the start and end forms share: hour, minute and a/p, each
// asked again at its own place until its answer passes. Each is asked on
// its form's value row and named as that form's field.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "legwise/calculator/cycle_state.hpp"
#include "legwise/calculator/form_fields.hpp"
#include "legwise/console/console.hpp"
#include "legwise/screen/always_inline.hpp"

namespace legwise::fields {

// The three are inline where the forms ask them: each is a read and a test
// or two, and a call's frame would save the registers the inlined read
// holds.

// A number asked at (row, column) until it is not greater than the limit;
// the question is always asked at least once.
LEGWISE_ALWAYS_INLINE inline float askUpTo(Console& con, int row, int column, FormField name,
                                           float limit) {
  for (;;) {
    con.moveCursor(row, column);
    const float value = con.readNumber(field(name), " ", false);
    if (!(value > limit)) return value;
    con.refuseAnswer(field(name), Refusal::AskedAgain);
  }
}

// Asked at (row, 1) until not greater than 12.
LEGWISE_ALWAYS_INLINE inline float askHour(Console& con, int row, FormField name) {
  return askUpTo(con, row, 1, name, 12.0F);
}

// Asked at (row, 7) until not greater than 59.
LEGWISE_ALWAYS_INLINE inline float askMinute(Console& con, int row, FormField name) {
  return askUpTo(con, row, 7, name, 59.0F);
}

// The letter an a/p answer of one byte keeps ("a" for "a" and "A", "p" for
// "p" and "P"), 0 where it is none of them.
inline constexpr auto kMeridiemLetter = [] {
  std::array<char, 256> letters{};
  letters['a'] = letters['A'] = 'a';
  letters['p'] = letters['P'] = 'p';
  return letters;
}();

// Asked at (row, 12) until "a", "p", "A" or "P"; upper case becomes lower.
// Each answer is judged where it stands in its line; only the one that
// passes is kept.
LEGWISE_ALWAYS_INLINE inline void askMeridiem(Console& con, int row, FormField name,
                                              std::string& meridiem) {
  char letter = 0;
  for (;;) {
    con.moveCursor(row, 12);
    const std::string_view answer = con.readText(field(name), " ", false);
    if (answer.size() == 1) letter = kMeridiemLetter[static_cast<unsigned char>(answer[0])];
    if (letter != 0) break;
    con.refuseAnswer(field(name), Refusal::AskedAgain);
  }
  storeText(meridiem, {&letter, 1});
}

// After an accepted zone: the row of the entry that whichEntry names.
void continueAfterZone(Console& con, CycleState& state);

}  // namespace legwise::fields

// The fields that the start and end forms share: hour, minute and a/p, each
// asked again at its own place until its answer passes. Each is asked on
// its form's value row and named as that form's field.
#pragma once

#include <string>

#include "legwise/calculator/cycle_state.hpp"
#include "legwise/calculator/form_fields.hpp"
#include "legwise/console/console.hpp"

namespace legwise::fields {

// Asked at (row, 1) until not greater than 12.
float askHour(Console& con, int row, FormField name);
// Asked at (row, 7) until not greater than 59.
float askMinute(Console& con, int row, FormField name);
// Asked at (row, 12) until "a", "p", "A" or "P"; upper case becomes lower.
void askMeridiem(Console& con, int row, FormField name, std::string& meridiem);
// After an accepted zone: the row of the entry that whichEntry names.
void continueAfterZone(Console& con, CycleState& state);

}  // namespace legwise::fields

// The start-time and end-time forms, the ending day, and the rows of
// derived values each form shows once its zone is accepted.
#pragma once

#include <string_view>

#include "legwise/calculator/cycle_state.hpp"
#include "legwise/console/console.hpp"

namespace legwise {

CycleStep enterStartTime(Console& con, CycleState& state);
void showStartRow(Console& con, CycleState& state);
void askEndingDay(Console& con, CycleState& state);
CycleStep enterEndTime(Console& con, CycleState& state);
void showEndRow(Console& con, CycleState& state);
// The hour on the 24-hour clock for a typed hour and an "a" or "p".
float toHour24(float hour, std::string_view meridiem);

}  // namespace legwise

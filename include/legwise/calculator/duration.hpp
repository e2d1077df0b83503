// The duration stage: the difference of the two entries, its breakdown and
// display, or the notice for an end that is not later than the start.
#pragma once

#include "legwise/calculator/cycle_state.hpp"
#include "legwise/console/console.hpp"

namespace legwise {

CycleStep runDurationStage(Console& con, CycleState& state);
EndOrder compareEnd(const CycleState& state);
void computeDuration(CycleState& state);
void showDuration(Console& con, const CycleState& state);
void showRejectionNotice(Console& con, EndOrder order);

}  // namespace legwise

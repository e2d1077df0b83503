// Program control: start-up once, then cycles of the stages until the
// answer "N". The stages are plain procedures on the one CycleState, writing
// to and reading from the one console, each handing back a CycleStep.
#pragma once

#include "legwise/calculator/cycle_state.hpp"
#include "legwise/console/console.hpp"

namespace legwise {

void startUp(Console& con, CycleState& state);
void showLegend(Console& con);
CycleStep runCycle(Console& con, CycleState& state);
void askAgain(Console& con, CycleState& state);
// Start-up and cycles until the answer "N"; leaves through endProgram.
[[noreturn]] void runProgram(Console& con, CycleState& state);

}  // namespace legwise

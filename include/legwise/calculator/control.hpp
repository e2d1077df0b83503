// Program control: start-up once, then cycles of the stages until the
// answer "N". The stages are plain procedures on the one CycleState, writing
// to and reading from the one console, each handing back a CycleStep.
#pragma once

#include "legwise/calculator/cycle_state.hpp"
#include "legwise/console/console.hpp"

namespace legwise {

// Told of every cycle that reaches the duration stage: for a duration once
// it is shown, for a rejected end before the notice's pause.
class CycleObserver {
 public:
  virtual ~CycleObserver() = default;
  virtual void durationReached(const CycleState& state, EndOrder order) = 0;
};

void startUp(Console& con, CycleState& state);
void showLegend(Console& con);
CycleStep runCycle(Console& con, CycleState& state, CycleObserver* observer = nullptr);
void askAgain(Console& con, CycleState& state);
// Start-up and cycles until the answer "N", then returns; a break or the end
// of the input leaves through endProgram.
void runProgram(Console& con, CycleState& state, CycleObserver* observer = nullptr);

}  // namespace legwise

// The calculator as a host runs it; see the header.
#include "legwise/calculator/program.hpp"

#include "legwise/calculator/control.hpp"
#include "legwise/calculator/results.hpp"

namespace legwise {

Program calculatorProgram() {
  return [](Console& console, const TextOut&) {
    CycleState state;
    runProgram(console, state);
  };
}

Program calculatorProgramWithResults() {
  return [](Console& console, const TextOut& out) {
    CycleState state;
    ResultsWriter writer(out);
    console.observeAnswers(&writer);
    runProgram(console, state, &writer);
  };
}

}  // namespace legwise

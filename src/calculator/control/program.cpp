// The calculator as a host runs it; see the header.
#include "legwise/calculator/program.hpp"

#include <cstdio>

#include "legwise/calculator/control.hpp"
#include "legwise/calculator/refusals.hpp"
#include "legwise/calculator/results.hpp"
#include "legwise/console/stderr_lines.hpp"

namespace legwise {

namespace {
constexpr int kAnswersRefused = 1;  // as date -f ends where a line was invalid
}

// Whoever listens to the form hears why an answer is asked again.
Program calculatorProgram() {
  return [](Console& console, const TextOut&) {
    CycleState state;
    RefusalSayer sayer(console);
    if (console.transcribed()) console.observeRefusals(&sayer);
    runProgram(console, state);
  };
}

// Where the keys come from a file, each refusal is told on stderr and the
// run ends with status 1 however it ends (the answer N, a break), unless
// it fails otherwise.
Program calculatorProgramWithResults(CharsetGetter stderrCharset) {
  return [stderrCharset](Console& console, const TextOut& out) {
    CycleState state;
    ResultsWriter writer(out);
    console.logAnswers(&writer);
    // The run's stderr lines, which wait while the form is drawn where they
    // would be shown.
    StderrLines* const told = console.stderrLines();
    RefusalTeller teller(
        [told](std::string_view message) {
          if (told != nullptr) return told->write(message);
          std::fwrite(message.data(), 1, message.size(), stderr);
        },
        stderrCharset);
    if (console.keysFromFile()) console.observeRefusals(&teller);
    try {
      runProgram(console, state, &writer);
    } catch (ProgramExit& e) {
      if (teller.count() > 0 && e.status == 0) e.status = kAnswersRefused;
      throw;
    }
    if (teller.count() > 0) throw ProgramExit{kAnswersRefused};
  };
}

}  // namespace legwise

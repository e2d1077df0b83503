// legwise2: how long an interval lasts between two local clock times in
// different time zones. Reads its options, then runs the calculator on the
// terminal it finds.
#include <unistd.h>

#include <cstdio>

#include "legwise/calculator/control.hpp"
#include "legwise/calculator/results.hpp"
#include "legwise/terminal/plain.hpp"
#include "legwise/terminal/tty.hpp"
#include "options.hpp"

int main(int argc, char** argv) {
  const legwise::Options options = legwise::parseOptions(argc, argv);
  switch (options.action) {
    case legwise::Options::Action::Help:
    case legwise::Options::Action::Version: {
      const bool help = options.action == legwise::Options::Action::Help;
      std::fputs((help ? legwise::helpText() : legwise::versionText()).c_str(), stdout);
      return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1;
    }
    case legwise::Options::Action::Usage:
      std::fprintf(stderr, "legwise2: %s\nTry 'legwise2 --help' for more information.\n",
                   options.error.c_str());
      return 2;
    case legwise::Options::Action::Run:
      break;
  }
  const auto program = [&](legwise::Console& console, const legwise::TextOut& out) {
    legwise::CycleState state;
    if (!options.results) {
      legwise::runProgram(console, state);
      return;
    }
    legwise::ResultsWriter results(out);
    console.observeAnswers(&results);
    legwise::runProgram(console, state, &results);
  };
  // A dumb terminal that someone types at or reads gets plain lines; with
  // both sides redirected the program prints its last screen as always.
  if (options.plain ||
      (legwise::dumbTerminal() && (isatty(STDIN_FILENO) == 1 || isatty(STDOUT_FILENO) == 1))) {
    return legwise::runPlain(program);
  }
  legwise::RunOptions run;
  run.results = options.results;
  return legwise::runInTerminal(program, run);
}

// legwise2: how long an interval lasts between two local clock times in
// different time zones. Reads its options, then runs the calculator on the
// host that what it finds on standard input and output calls for.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "legwise/calculator/program.hpp"
#include "legwise/console/run.hpp"
#include "legwise/hosts/process_host.hpp"
#include "options.hpp"

int main(int argc, char** argv) {
  legwise::prepareStandardStreams();
  const legwise::Options options = legwise::parseOptions(argc, argv);
  switch (options.action) {
    case legwise::Options::Action::Help:
    case legwise::Options::Action::Version: {
      const bool help = options.action == legwise::Options::Action::Help;
      std::fputs((help ? legwise::helpText() : legwise::versionText()).c_str(), stdout);
      if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return 0;
      std::fprintf(stderr, "legwise2: write error: %s\n", std::strerror(errno));
      return 1;
    }
    case legwise::Options::Action::Usage:
      std::fprintf(stderr, "legwise2: %s\nTry 'legwise2 --help' for more information.\n",
                   options.error.c_str());
      return 2;
    case legwise::Options::Action::Run:
      break;
  }
  const auto host = legwise::hostForThisProcess(options.plain, options.results);
  return legwise::runOn(*host, options.results ? legwise::calculatorProgramWithResults()
                                               : legwise::calculatorProgram())
      .status;
}

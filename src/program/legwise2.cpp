// legwise2: how long an interval lasts between two local clock times in
// different time zones. Reads its options, then runs the calculator on the
// host that what it finds on standard input and output calls for, or on
// the one flight given as arguments.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "flight_arguments.hpp"
#include "legwise/calculator/program.hpp"
#include "legwise/console/run.hpp"
#include "legwise/hosts/process_host.hpp"
#include "options.hpp"

namespace {

// The text on stdout: 0, or 1 where it could not be written (told).
int print(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return 0;
  std::fprintf(stderr, "legwise2: write error: %s\n", std::strerror(errno));
  return 1;
}

int usage(const std::string& error) {
  std::fprintf(stderr, "legwise2: %s\nTry 'legwise2 --help' for more information.\n",
               error.c_str());
  return 2;
}

// Whether the command line asks for the help as Windows programs are asked
// for it: "/?" (or "-?") anywhere before a "--".
bool windowsHelp(int argc, char** argv) {
#ifdef _WIN32
  for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    if (std::strcmp(argv[i], "/?") == 0 || std::strcmp(argv[i], "-?") == 0) return true;
  }
  return false;
#else
  (void)argc;
  (void)argv;
  return false;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  legwise::prepareStandardStreams();
  if (windowsHelp(argc, argv)) return print(legwise::helpText());
  const legwise::Options options = legwise::parseOptions(argc, argv, legwise::stderrCharset);
  switch (options.action) {
    case legwise::Options::Action::Help:
      return print(legwise::helpText());
    case legwise::Options::Action::Version:
      return print(legwise::versionText());
    case legwise::Options::Action::Usage:
      return usage(options.error);
    case legwise::Options::Action::Run:
      break;
  }
  if (!options.operands.empty()) {
    const legwise::FlightRun flight =
        legwise::runFlight(options.operands, options.results, legwise::stderrCharset);
    if (!flight.error.empty()) return usage(flight.error);
    if (flight.failed.empty()) return flight.status != 0 ? flight.status : print(flight.output);
    // No duration: the results line, where asked for, and then why.
    const int written = print(flight.output);
    std::fprintf(stderr, "legwise2: %s\n", flight.failed.c_str());
    return written != 0 ? written : flight.status;
  }
  const auto host = legwise::hostForThisProcess(options.plain, options.results);
  return legwise::runOnForStatus(
      *host, options.results ? legwise::calculatorProgramWithResults(legwise::stderrCharset)
                             : legwise::calculatorProgram());
}

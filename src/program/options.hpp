// The command line, by GNU conventions: -h/--help, -V/--version, --results,
// --plain (not both of these), anywhere among the operands, as GNU's
// getopt permutes them, and "--" before operands that follow. An argument
// that is a sign and digits (-3, -0) is an operand, a zone west of
// Greenwich, never an option. The operands, where there are any, are one
// flight's answers (flight_arguments.hpp). Parsing writes nothing; the
// caller prints what it hands back, the arguments in it quoted for stderr.
#pragma once

#include <string>
#include <vector>

#include "legwise/console/quoting.hpp"

namespace legwise {

struct Options {
  enum class Action { Run, Help, Version, Usage } action = Action::Run;
  bool results = false;
  bool plain = false;
  std::string error;                  // for Usage: what was wrong, without the program's name
  std::vector<std::string> operands;  // for Run: the answers given as arguments
};

Options parseOptions(int argc, char** argv, CharsetGetter charset);

// The --help text and the --version text, as GNU programs write them.
std::string helpText();
std::string versionText();

}  // namespace legwise

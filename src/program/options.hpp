// The command line, by GNU conventions: -h/--help, -V/--version, --results,
// --plain (not both of these), "--" before operands. The operands, where
// there are any, are one flight's answers (flight_arguments.hpp), judged
// by the form itself. Parsing writes nothing; the caller prints what it
// hands back.
#pragma once

#include <string>
#include <vector>

namespace legwise {

struct Options {
  enum class Action { Run, Help, Version, Usage } action = Action::Run;
  bool results = false;
  bool plain = false;
  std::string error;                  // for Usage: what was wrong, without the program's name
  std::vector<std::string> operands;  // for Run: the answers given as arguments
};

Options parseOptions(int argc, char** argv);

// The --help text and the --version text, as GNU programs write them.
std::string helpText();
std::string versionText();

}  // namespace legwise

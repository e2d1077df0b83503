// The command line, by GNU conventions: -h/--help, -V/--version, --results,
// --plain,
// "--" before operands (of which there are none). Parsing writes nothing;
// the caller prints what it hands back.
#pragma once

#include <string>

namespace legwise {

struct Options {
  enum class Action { Run, Help, Version, Usage } action = Action::Run;
  bool results = false;
  bool plain = false;
  std::string error;  // for Usage: what was wrong, without the program's name
};

Options parseOptions(int argc, char** argv);

// The --help text and the --version text, as GNU programs write them.
std::string helpText();
std::string versionText();

}  // namespace legwise

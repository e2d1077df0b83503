// Command-line options. Long options may be shortened to any unambiguous
// prefix, and short ones grouped (-hV), as getopt_long allows; the messages
// are the program's own, named "legwise2" whatever the path it was run by.
// getopt itself is given the options alone, so that it never takes a
// negative zone for a group of short options.
#include "options.hpp"

#include <getopt.h>

#include <string_view>

namespace legwise {

namespace {
// Both values lie above any char, so what getopt_long returns for a long-only option can't be
// mistaken for a short option's letter.
constexpr int kResults = 256;
constexpr int kPlain = 257;

// A sign and digits (blanks after them, as the form trims them): a zone
// west of Greenwich given as an operand.
bool isNegativeNumber(std::string_view arg) {
  // Only a minus needs this test: "+5" doesn't begin with '-', so parseOptions takes it for an
  // operand anyway.
  if (arg.size() < 2 || arg[0] != '-') return false;
  std::size_t i = 1;
  while (i < arg.size() && arg[i] >= '0' && arg[i] <= '9') ++i;
  // No digit followed the sign. Without this test "- " would pass, as the blanks loop below would
  // run to its end.
  if (i == 1) return false;
  while (i < arg.size() && (arg[i] == ' ' || arg[i] == '\t')) ++i;
  // True only if nothing is left over: "-3 " stops at 3, its size, while "-3h" stops at 2 of 3 and
  // goes to getopt as options.
  return i == arg.size();
}

}  // namespace

// Works in two passes: the first sorts argv into operands and options, the second runs getopt_long
// over the options alone. It changes getopt's global state, so two calls must not overlap.
Options parseOptions(int argc, char** argv, CharsetGetter charset) {
  // With a null flag, getopt_long returns the last value of the row, so --help and -h reach the
  // same case. The row of zeros ends the table.
  static const struct option kLong[] = {{"help", no_argument, nullptr, 'h'},
                                        {"version", no_argument, nullptr, 'V'},
                                        {"results", no_argument, nullptr, kResults},
                                        {"plain", no_argument, nullptr, kPlain},
                                        {nullptr, 0, nullptr, 0}};
  Options options;
  // The options apart from the operands, in their order, as getopt's
  // permuting would have them; "--" ends the options, and is dropped.
  std::vector<char*> given{argv[0]};
  bool operandsOnly = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Only the first "--" is dropped; after it "-h", or a second "--", is an operand.
    if (!operandsOnly && arg == "--") {
      operandsOnly = true;
    } else if (!operandsOnly && arg.size() > 1 && arg[0] == '-' && !isNegativeNumber(arg)) {
      given.push_back(argv[i]);
    } else {
      // A lone "-" and an empty argument come here too. The text is copied, while `given` keeps
      // argv's own pointers.
      options.operands.emplace_back(arg);
    }
  }
  // Ends the list with a null as argv ends, and the count leaves it out: for "--plain -3" the list
  // is the program name, --plain and the null, and the count is 2.
  given.push_back(nullptr);
  const int count = static_cast<int>(given.size()) - 1;
  // Keeps getopt from printing its own messages; the error goes back to the caller instead.
  opterr = 0;
  // optind is global and keeps its place between calls, so each parse sets it back to the first
  // argument after the program's name.
  optind = 1;
  for (;;) {
    const int c = getopt_long(count, given.data(), "+hV", kLong, nullptr);
    if (c == -1) break;
    switch (c) {
      case 'h':
        // Returns at once, so the first deciding option wins: "--help --bogus" shows the help,
        // "--bogus --help" is a usage error.
        options.action = Options::Action::Help;
        return options;
      case 'V':
        options.action = Options::Action::Version;
        return options;
      case kResults:
        options.results = true;
        break;
      case kPlain:
        options.plain = true;
        break;
      default: {
        const std::string_view arg = given[optind - 1];
        options.action = Options::Action::Usage;
        if (arg.rfind("--", 0) != 0) {
          options.error =
              "invalid option -- " + quoted(std::string(1, static_cast<char>(optopt)), charset);
        } else if (optopt != 0 && arg.find('=') != std::string_view::npos) {
          options.error = "option " + quoted(arg.substr(0, arg.find('=')), charset) +
                          " doesn't allow an argument";
        } else {
          options.error = "unrecognized option " + quoted(arg, charset);
        }
        return options;
      }
    }
  }
  // Tested after the loop, so the order of the two doesn't matter, and --help or --version given
  // with both still answers.
  if (options.plain && options.results) {
    options.action = Options::Action::Usage;
    options.error = "--plain and --results cannot be used together";
  }
  // The operands are neither counted nor judged here; runFlight does that.
  return options;
}

// The example in the text can be checked by hand: 22:30 + 5 is 27:30 Greenwich, 6:15 on day 2 + 8
// is 38:15, and the difference is 10:45.
std::string helpText() {
  return R"(Usage: legwise2 [OPTION]...
  or:  legwise2 [OPTION]... START_TIME START_ZONE DAY END_TIME END_ZONE
How long an interval lasts between two local clock times in different time
zones, the end optionally on a later day: the length of a flight. Answer
each prompt of the 80x25 form (hour, minute, a or p, zone; the ending day;
the end time) and press Enter.

Given the answers as arguments, the form takes them in its order and the
duration is printed in its words:
  legwise2 10:30p EST 2 6:15a PST     prints: 10 hours  45  minutes
A time is H:MM with a or p (am, pm, A, P too), an hour with a or p (10p),
or H:MM on the 24-hour clock (22:30); DAY is a whole number from 1 (the
starting day) to 365; blanks around an argument are trimmed. An answer
that the form refuses is a usage error; an end that is not later than the
start is told on stderr (with --results its line is still written).

Options:
      --results    write one tab-separated line per result to stdout
                   (start, end, day, dif, hrs, mins, days, dayhrs,
                   outcome) instead of the last screen
      --plain      plain lines of text, no escape sequences: for screen
                   readers and dumb terminals (the default when TERM is
                   dumb and a terminal is at either end); not with
                   --results
  -h, --help       show this help and exit
  -V, --version    show the version and exit
Options may come after the operands, and long options may be shortened to
any unique prefix (--res); "--" ends the options.

Keys: Left, Right, Home, End, Backspace, Del, Ins (insert mode), Esc (erase
the answer), Enter (take it), Ctrl+C (break).
Zones: ADT AST EDT EST CDT CST MDT MST PDT PST HST, in capitals or small
letters, or a signed number of hours from -12 to +12 (-3 is an operand,
not an option). The number is the hours added to the local time to reach
Greenwich time: +5 is five hours behind Greenwich (EST, UTC-5), the
opposite of ISO 8601's -05:00; at UTC+5 type -5.
Keys may come from a file or pipe, one answer a line.

With --results and keys from a file or pipe, each refused answer is told
on stderr with its line number; --plain says why an answer is asked again.

Exit status: 0 after the answer N and after a break; 1 when the input ends
while an answer is read or cannot be read, when --results read a refused
answer from a file, when the end given as arguments is not later than the
start, or when the output cannot be written; 2 for a wrong command line.
)";
}

std::string versionText() {
  // LEGWISE_VERSION must expand to a string literal, since the compiler joins it to its
  // neighbours.
  return "legwise2 " LEGWISE_VERSION
         "\n"
         "Copyright (C) 2026 The LegWise 2 authors.\n"
         "License MIT: <https://opensource.org/license/mit>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace legwise

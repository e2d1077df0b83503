// legwise2: how long an interval lasts between two local clock times in
// different time zones. Takes no arguments; runs on the terminal it finds.
#include <clocale>

#include "legwise/calculator/control.hpp"
#include "legwise/terminal/tty.hpp"

int main() {
  std::setlocale(LC_CTYPE, "");
  return legwise::runInTerminal([](legwise::Console& console) {
    legwise::CycleState state;
    legwise::runProgram(console, state);
  });
}

// The notice for an end that is not later than the start, then a pause for
// one line; the cycle restarts after it.
#include "legwise/stages.hpp"

namespace legwise {

namespace {
void line(Console& con, int row, int column, std::string_view text) {
  con.moveCursor(row, column);
  con.writeText(text, ItemEnding::NewLine);
}
}  // namespace

void showRejectionNotice(Console& con, EndOrder order) {
  if (order == EndOrder::Same) {
    line(con, 11, 17, "You have entered an ending time");
    line(con, 12, 17, "    which appears to be the same");
    line(con, 13, 17, "    as the starting time.");
  } else {
    line(con, 11, 18, "You have entered an ending time");
    line(con, 12, 17, " which appears to be earlier than");
    line(con, 13, 24, " the starting time.");
  }
  line(con, 15, 15, "And a second day was not requested. ");
  line(con, 17, 20, "Enter 2 at the Day2 prompt ");
  line(con, 18, 22, "if you intend that ");
  line(con, 19, 10, "the ending-time is to be on the following day.");
  con.readNumber(" ", false);
}

}  // namespace legwise

// The notice for an end that is not later than the start, then a pause for
// one line; the cycle restarts after it.
#include "legwise/calculator/duration.hpp"
#include "legwise/calculator/form_fields.hpp"

namespace legwise {

void showRejectionNotice(Console& con, EndOrder order) {
  if (order == EndOrder::Same) {
    con.writeTextAt(11, 17, "You have entered an ending time", ItemEnding::NewLine);
    con.writeTextAt(12, 17, "    which appears to be the same", ItemEnding::NewLine);
    con.writeTextAt(13, 17, "    as the starting time.", ItemEnding::NewLine);
  } else {
    con.writeTextAt(11, 18, "You have entered an ending time", ItemEnding::NewLine);
    con.writeTextAt(12, 17, " which appears to be earlier than", ItemEnding::NewLine);
    con.writeTextAt(13, 24, " the starting time.", ItemEnding::NewLine);
  }
  con.writeTextAt(15, 15, "And a second day was not requested. ", ItemEnding::NewLine);
  con.writeTextAt(17, 20, "Enter 2 at the Day2 prompt ", ItemEnding::NewLine);
  con.writeTextAt(18, 22, "if you intend that ", ItemEnding::NewLine);
  con.writeTextAt(19, 10, "the ending-time is to be on the following day.", ItemEnding::NewLine);
  // The pause's prompt is placed, as every prompt is, where the text above
  // left the cursor.
  con.moveCursor(20, 1);
  con.readNumber(field(FormField::NoticePause), " ", false);
}

}  // namespace legwise

// The ending day on row 1, then the end-time form: labels on row 3, answers
// and values on row 4, in the value columns of the start row beneath them.
#include <string_view>

#include "fields.hpp"
#include "legwise/stages.hpp"

namespace legwise {

namespace {
// n blanks, for the texts that erase parts of rows 1, 6 and 7.
std::string_view blanks(std::size_t n) {
  static constexpr std::string_view kBlanks =
      "                                                                                ";
  return kBlanks.substr(0, n);
}
}  // namespace

// Repeats the question until the day is not above 365, then leaves it in state.day2, from which
// showEndRow works out the minutes to add.
void askEndingDay(Console& con, CycleState& state) {
  for (;;) {
    con.moveCursor(1, 1);
    con.writeText("End time? ", ItemEnding::NewLine);
    con.moveCursor(1, 12);
    con.writeText("(enter 2 if end time is on second  day.)", ItemEnding::NewLine);
    con.moveCursor(1, 56);
    state.day2 = 1.0F;
    state.day2 = con.readNumber(" ", false);
    // An answer of 0 is taken as 1, the starting day, which adds no minutes later.
    if (state.day2 == 0.0F) state.day2 = 1.0F;
    con.moveCursor(1, 1);
    // The prompt reaches column 51. These blanks clear columns 1 to 38, and the text written from
    // column 34 covers the rest of it, through column 52.
    con.writeText(blanks(38), ItemEnding::NewLine);
    con.moveCursor(1, 34);
    con.writeText("1 is starting day, ", ItemEnding::NewLine);
    con.moveCursor(1, 56);
    con.writeNumber(state.day2, ItemEnding::Stay);
    con.writeText(" is ending day", ItemEnding::NewLine);
    // 365 is accepted and 366 asks again.
    if (!(state.day2 > 365.0F)) return;
    con.moveCursor(1, 10);
    con.writeText("day2  too great", ItemEnding::NewLine);
    con.moveCursor(1, 12);
    con.writeText(blanks(58), ItemEnding::NewLine);
  }
}

CycleStep enterEndTime(Console& con, CycleState& state) {
  // Blank the start labels: row 6 from column 1 to 78, row 7 from 1 to 14.
  con.moveCursor(6, 1);
  con.writeText(blanks(43), ItemEnding::NewLine);
  con.moveCursor(6, 40);
  con.writeText(blanks(39), ItemEnding::NewLine);
  // No cursor move is needed here: the NewLine ending of the write before it has put the cursor at
  // the start of row 7.
  con.writeText(blanks(14), ItemEnding::NewLine);

  TimeEntry& e = state.endEntry;
  con.moveCursor(3, 1);
  con.writeText("Hour ", ItemEnding::Stay);
  e.hour = fields::askHour(con, 4);
  // Holds the hour as typed for now; it is converted below, once askMeridiem has filled
  // state.meridiem, so the order of these questions matters.
  state.hour24 = e.hour;
  con.moveCursor(3, 7);
  con.writeText("min", ItemEnding::NewLine);
  e.minute = fields::askMinute(con, 4);
  con.moveCursor(3, 12);
  con.writeText("a/p", ItemEnding::NewLine);
  fields::askMeridiem(con, 4, state.meridiem);
  state.hour24 = toHour24(state.hour24, state.meridiem);
  con.moveCursor(3, 17);
  con.writeText("zone", ItemEnding::NewLine);
  con.moveCursor(4, 16);
  e.zoneText = con.readText(" ", false);
  con.moveCursor(3, 24);
  con.writeText("24h", ItemEnding::NewLine);
  con.moveCursor(4, 24);
  con.writeNumber(state.hour24, ItemEnding::NewLine);
  con.moveCursor(4, 29);
  con.writeNumber(e.minute, ItemEnding::NewLine);
  state.whichEntry = "TWO";
  // On a restart the step ends here, without continueAfterZone, and the caller is told. The hour,
  // minute and zone text already stored in endEntry are not undone.
  if (resolveZone(con, state, e.zoneText) == CycleStep::Restart) return CycleStep::Restart;
  fields::continueAfterZone(con, state);
  return CycleStep::Continue;
}

// Takes state.grx, state.adj, state.day2 and the entry's minute as they stand, so they must be
// settled before the call. Besides showing the row, it stores grx and mins in endEntry.
void showEndRow(Console& con, CycleState& state) {
  TimeEntry& e = state.endEntry;
  e.grx = state.grx;
  con.moveCursor(3, 29);
  con.writeText("min", ItemEnding::NewLine);
  con.moveCursor(4, 29);
  con.writeNumber(e.minute, ItemEnding::NewLine);
  con.moveCursor(3, 37);
  con.writeText("Grx ", ItemEnding::NewLine);
  con.moveCursor(4, 37);
  con.writeNumber(state.grx, ItemEnding::NewLine);
  con.moveCursor(3, 43);
  con.writeText("min", ItemEnding::NewLine);
  con.moveCursor(4, 43);
  con.writeNumber(e.minute, ItemEnding::NewLine);
  const float grxMinutes = e.grx * 60.0F;
  e.mins = grxMinutes + e.minute;
  // Minutes are counted from the start of day 1, so each day past the first adds 1440. With grx 1,
  // minute 30 and day 2, 60 + 30 gives 90, the adjustment is 2880 - 1440 = 1440, and mins becomes
  // 1530. Day 1 leaves it at 90.
  if (state.day2 > 1.0F) {
    const float dayMinutes = state.day2 * 1440.0F;
    const float dayAdjustment = dayMinutes + -1440.0F;
    e.mins = e.mins + dayAdjustment;
  }
  con.moveCursor(3, 50);
  con.writeText("mins", ItemEnding::NewLine);
  con.moveCursor(4, 49);
  con.writeNumber(e.mins, ItemEnding::NewLine);
  con.moveCursor(3, 76);
  con.writeText("Adj", ItemEnding::NewLine);
  con.moveCursor(4, 76);
  con.writeNumber(state.adj, ItemEnding::NewLine);
}

}  // namespace legwise

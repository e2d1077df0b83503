// The ending day on row 1, then the end-time form: labels on row 3, answers
// and values on row 4, in the value columns of the start row beneath them.
#include <string_view>

#include "fields.hpp"
#include "legwise/calculator/entry.hpp"
#include "legwise/calculator/zones.hpp"

namespace legwise {

// Repeats until the day is at most 365 and leaves it in day2, which showEndRow later turns into
// minutes; so this has to run before enterEndTime.
void askEndingDay(Console& con, CycleState& state) {
  for (;;) {
    con.writeTextAt(1, 1, "End time? ", ItemEnding::NewLine);
    con.writeTextAt(1, 12, "(enter 2 if end time is on second  day.)", ItemEnding::NewLine);
    con.moveCursor(1, 56);
    state.day2 = 1.0F;
    state.day2 = con.readNumber(field(FormField::EndingDay), " ", false);
    // A 0 counts as the starting day, so the row shows 1 and showEndRow adds no days.
    if (state.day2 == 0.0F) state.day2 = 1.0F;
    // Clears columns 1 to 38; the 19 characters written at 34 then cover the rest of the hint,
    // which ends at column 51.
    con.writeTextAt(1, 1, blanks(38), ItemEnding::NewLine);
    con.writeTextAt(1, 34, "1 is starting day, ", ItemEnding::NewLine);
    con.writeNumberAt(1, 56, state.day2, ItemEnding::Stay);
    con.writeText(" is ending day", ItemEnding::NewLine);
    if (!(state.day2 > 365.0F)) return;
    con.refuseAnswer(field(FormField::EndingDay), Refusal::AskedAgain);
    con.writeTextAt(1, 10, "day2  too great", ItemEnding::NewLine);
    con.writeTextAt(1, 12, blanks(58), ItemEnding::NewLine);
  }
}

CycleStep enterEndTime(Console& con, CycleState& state) {
  // Blank the start labels: row 6 from column 1 to 78, row 7 from 1 to 14.
  con.writeTextAt(6, 1, blanks(43), ItemEnding::NewLine);
  con.writeTextAt(6, 40, blanks(39), ItemEnding::NewLine);
  // Needs no position: the NewLine ending above left the cursor at row 7, column 1.
  con.writeText(blanks(14), ItemEnding::NewLine);

  TimeEntry& e = state.endEntry;
  con.writeTextAt(3, 1, "Hour ", ItemEnding::Stay);
  e.hour = fields::askHour(con, 4, FormField::EndHour);
  state.hour24 = e.hour;
  con.writeTextAt(3, 7, "min", ItemEnding::NewLine);
  e.minute = fields::askMinute(con, 4, FormField::EndMinute);
  con.writeTextAt(3, 12, "a/p", ItemEnding::NewLine);
  fields::askMeridiem(con, 4, FormField::EndMeridiem, state.meridiem);
  // Has to come before resolveZone, which adds hour24 to the zone's value to get grx. 12 with "a"
  // gives 0, 12 with "p" stays 12, and 3 with "p" gives 15.
  state.hour24 = toHour24(state.hour24, state.meridiem);
  con.writeTextAt(3, 17, "zone", ItemEnding::NewLine);
  con.moveCursor(4, 16);
  storeText(e.zoneText, con.readText(field(FormField::EndZone), " ", false));
  con.writeTextAt(3, 24, "24h", ItemEnding::NewLine);
  con.writeNumberAt(4, 24, state.hour24, ItemEnding::NewLine);
  con.writeNumberAt(4, 29, e.minute, ItemEnding::NewLine);
  // continueAfterZone picks the row by this text: "ONE" leads to showStartRow, anything else to
  // showEndRow.
  storeText(state.whichEntry, "TWO");
  // An unlisted zone leaves grx and adj as they were, and endEntry.mins is not computed.
  if (resolveZone(con, state, e.zoneText.text()) == CycleStep::Restart) {
    con.refuseAnswer(field(FormField::EndZone), Refusal::BadInput);
    return CycleStep::Restart;
  }
  fields::continueAfterZone(con, state);
  return CycleStep::Continue;
}

// The row's values first, then the form shows them.
void showEndRow(Console& con, CycleState& state) {
  TimeEntry& e = state.endEntry;
  // state.grx is shared by both entries and now holds the end's value; the start's was kept in
  // startEntry.
  e.grx = state.grx;
  const float grxMinutes = e.grx * 60.0F;
  e.mins = grxMinutes + e.minute;
  // Day 1 adds nothing, day 2 adds 2 * 1440 - 1440 = 1440. With grx 1 and minute 30 on day 2, mins
  // is 90 + 1440 = 1530; against a start at 1380 the difference is 150, where 90 alone would be
  // rejected as earlier.
  if (state.day2 > 1.0F) {
    const float dayMinutes = state.day2 * 1440.0F;
    const float dayAdjustment = dayMinutes + -1440.0F;
    e.mins = e.mins + dayAdjustment;
  }
  con.writeTextAt(3, 29, "min", ItemEnding::NewLine);
  con.writeNumberAt(4, 29, e.minute, ItemEnding::NewLine);
  con.writeTextAt(3, 37, "Grx ", ItemEnding::NewLine);
  con.writeNumberAt(4, 37, state.grx, ItemEnding::NewLine);
  con.writeTextAt(3, 43, "min", ItemEnding::NewLine);
  con.writeNumberAt(4, 43, e.minute, ItemEnding::NewLine);
  con.writeTextAt(3, 50, "mins", ItemEnding::NewLine);
  con.writeNumberAt(4, 49, e.mins, ItemEnding::NewLine);
  con.writeTextAt(3, 76, "Adj", ItemEnding::NewLine);
  con.writeNumberAt(4, 76, state.adj, ItemEnding::NewLine);
}

}  // namespace legwise

// The start-time form: labels on row 6, answers and values on row 5, "Start"
// on row 7 while the time is entered. Labels appear one at a time, each just
// before its field is asked.
#include <string_view>

#include "fields.hpp"
#include "legwise/calculator/entry.hpp"
#include "legwise/calculator/zones.hpp"

namespace legwise {

// 12 a.m. is midnight and 12 p.m. noon: keeping 12 a.m. at 12 would put
// every time from 12:00 to 12:59 a.m. twelve hours late.
float toHour24(float hour, std::string_view meridiem) {
  const float h = hour == 12.0F ? 0.0F : hour;
  return meridiem == "p" ? h + 12.0F : h;
}

CycleStep enterStartTime(Console& con, CycleState& state) {
  TimeEntry& e = state.startEntry;
  con.writeTextAt(7, 1, "Start", ItemEnding::NewLine);
  con.writeTextAt(6, 1, "Hour ", ItemEnding::Stay);
  e.hour = fields::askHour(con, 5, FormField::StartHour);
  state.hour24 = e.hour;
  con.writeTextAt(6, 7, "min", ItemEnding::NewLine);
  e.minute = fields::askMinute(con, 5, FormField::StartMinute);
  con.writeTextAt(6, 12, "a/p", ItemEnding::Stay);
  fields::askMeridiem(con, 5, FormField::StartMeridiem, state.meridiem);
  con.writeTextAt(6, 17, "zone", ItemEnding::NewLine);
  con.moveCursor(5, 16);
  storeText(e.zoneText, con.readText(field(FormField::StartZone), " ", false));
  state.hour24 = toHour24(state.hour24, state.meridiem);
  con.writeTextAt(6, 24, "24h", ItemEnding::NewLine);
  con.writeNumberAt(5, 24, state.hour24, ItemEnding::NewLine);
  con.writeTextAt(6, 29, "min", ItemEnding::NewLine);
  con.writeNumberAt(5, 29, e.minute, ItemEnding::NewLine);
  storeText(state.whichEntry, "ONE");
  if (resolveZone(con, state, e.zoneText.text()) == CycleStep::Restart) {
    con.refuseAnswer(field(FormField::StartZone), Refusal::BadInput);
    return CycleStep::Restart;
  }
  fields::continueAfterZone(con, state);
  return CycleStep::Continue;
}

// The row's values first, then the form shows them.
void showStartRow(Console& con, CycleState& state) {
  TimeEntry& e = state.startEntry;
  e.grx = state.grx;
  const float grxMinutes = e.grx * 60.0F;
  e.mins = grxMinutes + e.minute;
  con.writeTextAt(6, 37, "Grx ", ItemEnding::NewLine);
  con.writeNumberAt(5, 37, state.grx, ItemEnding::NewLine);
  con.writeTextAt(6, 43, "min", ItemEnding::NewLine);
  // The blank at column 40 and its print-zone ending put the minute at 43.
  con.writeTextAt(5, 40, " ", ItemEnding::NextZone);
  con.writeNumber(e.minute, ItemEnding::NewLine);
  con.writeTextAt(6, 50, "mins", ItemEnding::NewLine);
  con.writeNumberAt(5, 49, e.mins, ItemEnding::NewLine);
  con.writeTextAt(6, 76, "Adj", ItemEnding::NewLine);
  con.writeNumberAt(5, 76, state.adj, ItemEnding::NewLine);
  con.writeTextAt(7, 1, "     ", ItemEnding::NewLine);
}

}  // namespace legwise

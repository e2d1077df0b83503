// The start-time form: labels on row 6, answers and values on row 5, "Start"
// on row 7 while the time is entered. Labels appear one at a time, each just
// before its field is asked.
#include <cstdint>
#include <string_view>

#include "fields.hpp"
#include "legwise/calculator/entry.hpp"
#include "legwise/calculator/zones.hpp"
#include "legwise/screen/bit_cast.hpp"

namespace legwise {

// 12 a.m. is midnight: keeping it at 12 would put every time from 12:00 to
// 12:59 a.m. twelve hours late. The hour is chosen, not branched to: a and
// p come in any order, and a branch on them is mistaken half the time.
float toHour24(float hour, std::string_view meridiem) {
  const char letter = meridiem.size() == 1 ? meridiem[0] : '\0';
  // 12 is one pattern of bits, and the bits are chosen through masks: a
  // select the compiler would turn back into a jump.
  const auto bits = bitCast<std::uint32_t>(hour);
  const bool twelve = bits == bitCast<std::uint32_t>(12.0F);
  const std::uint32_t later = 0U - static_cast<std::uint32_t>((letter == 'p') & !twelve);
  const std::uint32_t midnight = 0U - static_cast<std::uint32_t>((letter == 'a') & twelve);
  const std::uint32_t hour24 = (bitCast<std::uint32_t>(hour + 12.0F) & later) | (bits & ~later);
  return bitCast<float>(hour24 & ~midnight);  // 0 is all zero bits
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

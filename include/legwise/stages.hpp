// The calculator's stages: plain procedures on the one CycleState, writing to
// and reading from the one console, each handing back a CycleStep.
#pragma once

#include <string_view>

#include "legwise/console.hpp"
#include "legwise/cycle_state.hpp"

namespace legwise {

// Zones
extern const std::string_view kZoneListText;
void fillZoneTable(ZoneTable& table);
// The slot of an accepted zone text, or 0 when none of the 49 texts matches.
int zoneSlot(std::string_view zoneText);
CycleStep resolveZone(Console& con, CycleState& state, std::string_view zoneText);

// Entry
CycleStep enterStartTime(Console& con, CycleState& state);
void showStartRow(Console& con, CycleState& state);
void askEndingDay(Console& con, CycleState& state);
CycleStep enterEndTime(Console& con, CycleState& state);
void showEndRow(Console& con, CycleState& state);
// The hour on the 24-hour clock for a typed hour and an "a" or "p".
float toHour24(float hour, std::string_view meridiem);

// Duration
CycleStep runDurationStage(Console& con, CycleState& state);
EndOrder compareEnd(const CycleState& state);
void computeDuration(CycleState& state);
void showDuration(Console& con, const CycleState& state);
void showRejectionNotice(Console& con, EndOrder order);

// Program control
void startUp(Console& con, CycleState& state);
void showLegend(Console& con);
CycleStep runCycle(Console& con, CycleState& state);
void askAgain(Console& con, CycleState& state);
// Start-up and cycles until the answer "N"; leaves through endProgram.
[[noreturn]] void runProgram(Console& con, CycleState& state);

}  // namespace legwise

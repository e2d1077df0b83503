// The zone table and the resolver: the 25 offsets filled once from the list
// text, and a typed zone text turned into an offset and a Greenwich hour.
#pragma once

#include <string_view>

#include "legwise/calculator/cycle_state.hpp"
#include "legwise/console/console.hpp"

namespace legwise {

extern const std::string_view kZoneListText;
void fillZoneTable(ZoneTable& table);
// The slot of an accepted zone text, or 0 when none of the 49 texts matches.
int zoneSlot(std::string_view zoneText);
// Accepts the text (adj, grx) or writes "Bad Input" and hands back Restart.
CycleStep resolveZone(Console& con, CycleState& state, std::string_view zoneText);

}  // namespace legwise

// The hand-off after an accepted zone to the form that whichEntry names
// (the shared fields themselves are inline, in fields.hpp).
#include "fields.hpp"

#include <string_view>

#include "legwise/calculator/entry.hpp"

namespace legwise {

// Texts compare byte by byte (holds), and are stored as views.
using namespace std::string_view_literals;

namespace fields {

void continueAfterZone(Console& con, CycleState& state) {
  if (holds(state.whichEntry, "ONE")) {
    showStartRow(con, state);
  } else {
    showEndRow(con, state);
  }
}

}  // namespace fields

}  // namespace legwise

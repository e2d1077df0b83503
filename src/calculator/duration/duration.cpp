// The duration stage: compare, break the difference into hours and minutes
// and, beyond 24 hours, days, then show each value in its column.
//
// The breakdown is the repeated subtraction of 60 while the minutes are above
// 59 (and of 24 while the hours are above 23), done in closed form with an
// exact remainder: the same results as the loop wherever single precision
// makes the loop exact (every dif below 2^24), and an end for every dif.
#include "legwise/calculator/duration.hpp"

#include <cmath>
#include <cstdint>

namespace legwise {

namespace {

// What "while rest > limit: rest -= unit; ++count" leaves, without the loop.
inline void subtractWhileAbove(float value, float unit, float limit, float& count, float& rest) {
  if (!(value > limit)) {
    count = 0.0F;
    rest = value;
    return;
  }
  if (std::isinf(value)) {
    count = value;
    rest = 0.0F;
    return;
  }
  // A whole number of minutes or hours, what times give, in integers.
  if (value < 16777216.0F) {
    const auto whole = static_cast<std::uint32_t>(value);
    const auto units = static_cast<std::uint32_t>(unit);
    if (static_cast<float>(whole) == value) {
      const std::uint32_t times = whole / units;
      count = static_cast<float>(times);
      rest = static_cast<float>(whole % units);
      if (rest > limit) {
        rest -= unit;
        count += 1.0F;
      }
      return;
    }
  }
  // fmod is exact, and so is the subtraction of the remainder in double.
  const double v = value;
  double r = std::fmod(v, static_cast<double>(unit));
  if (r > limit) r -= unit;
  count = static_cast<float>((v - r) / unit);
  rest = static_cast<float>(r);
}

}  // namespace

EndOrder compareEnd(const CycleState& state) {
  if (state.endEntry.mins == state.startEntry.mins) return EndOrder::Same;
  if (state.startEntry.mins > state.endEntry.mins) return EndOrder::Earlier;
  return EndOrder::Later;
}

void computeDuration(CycleState& state) {
  state.dif = state.endEntry.mins - state.startEntry.mins;
  subtractWhileAbove(state.dif, 60.0F, 59.0F, state.hrs, state.mins);
  if (state.hrs > 24.0F) subtractWhileAbove(state.hrs, 24.0F, 23.0F, state.days, state.hoursOfDay);
}

void showDuration(Console& con, const CycleState& state) {
  con.writeTextAt(3, 57, "dif ", ItemEnding::NewLine);
  con.writeNumberAt(4, 56, state.dif, ItemEnding::NewLine);
  if (state.dif > 59.0F) {
    con.writeTextAt(3, 65, "hrs ", ItemEnding::NewLine);
    con.writeNumberAt(4, 65, state.hrs, ItemEnding::NewLine);
  }
  con.writeTextAt(3, 69, "mins", ItemEnding::NewLine);
  con.writeNumberAt(5, 70, state.mins, ItemEnding::NewLine);
  if (state.hrs > 24.0F) {
    con.writeNumberAt(7, 64, state.days, ItemEnding::Stay);
    con.writeText(" days", ItemEnding::NewLine);
    con.writeNumberAt(8, 64, state.hoursOfDay, ItemEnding::Stay);
    con.writeText(" hours", ItemEnding::NewLine);
    con.writeNumberAt(9, 64, state.mins, ItemEnding::Stay);
    con.writeText(" minutes ", ItemEnding::NewLine);
  }
  con.writeTextAt(10, 20, "Duration ", ItemEnding::NewLine);
  con.writeNumberAt(11, 29, state.hrs, ItemEnding::Stay);
  con.writeText("hours ", ItemEnding::Stay);
  con.writeNumber(state.mins, ItemEnding::Stay);
  con.writeText(" minutes", ItemEnding::NewLine);
}

CycleStep runDurationStage(Console& con, CycleState& state) {
  const EndOrder order = compareEnd(state);
  if (order != EndOrder::Later) {
    showRejectionNotice(con, order);
    return CycleStep::Restart;
  }
  computeDuration(state);
  showDuration(con, state);
  return CycleStep::Continue;
}

}  // namespace legwise

// Program control: start-up once, then cycles of start entry, ending day and
// end entry, duration and the Again prompt. A stage's Restart goes straight
// back to the cleared screen; only the answer "N" (or "n") ends the program.
#include <algorithm>
#include <string_view>

#include "legwise/calculator/control.hpp"
#include "legwise/calculator/duration.hpp"
#include "legwise/calculator/entry.hpp"
#include "legwise/calculator/form_fields.hpp"
#include "legwise/calculator/zones.hpp"

namespace legwise {

// Texts compare byte by byte (holds), and are stored as views.
using namespace std::string_view_literals;

void startUp(Console& con, CycleState& state) {
  con.keyLabelsOff();
  fillZoneTable(state.zones);
  con.clearScreen();
  con.setTextMode();
  con.setColours(10, 9, 11);
  con.writeTextAt(10, 10, "This is LegWise", ItemEnding::NewLine);
  con.moveCursor(12, 16);
  storeText(state.againAnswer, "Y");
}

void showLegend(Console& con) {
  con.writeTextAt(22, 1,
                  "    ADT AST EDT EST CDT CST MDT MST PDT PST    HST      usable zone entries:",
                  ItemEnding::NewLine);
  con.writeText("    +3  +4  +4  +5  +5  +6  +6  +7  +7  +8  +9 +10          small letters or",
                ItemEnding::NewLine);
  con.writeText("    +11 +12 -12 -11 -10 -9  -8  -7  -6 -5 -4 -3 -2 -1  0 +1 +2    numbers ok",
                ItemEnding::NewLine);
}

CycleStep runCycle(Console& con, CycleState& state, CycleObserver* observer) {
  con.clearScreen();
  showLegend(con);
  if (enterStartTime(con, state) == CycleStep::Restart) return CycleStep::Restart;
  askEndingDay(con, state);
  if (enterEndTime(con, state) == CycleStep::Restart) return CycleStep::Restart;
  if (observer == nullptr) return runDurationStage(con, state);
  // A rejected end is told before the notice waits for its pause, so that
  // input ending there loses nothing; a duration once it is computed.
  const EndOrder order = compareEnd(state);
  if (order != EndOrder::Later) observer->durationReached(state, order);
  const CycleStep step = runDurationStage(con, state);
  if (order == EndOrder::Later) observer->durationReached(state, order);
  return step;
}

// Each answer is judged where it stands in its line; only the one that
// passes is kept, "n" and "y" as "N" and "Y".
void askAgain(Console& con, CycleState& state) {
  std::string_view answer;
  for (;;) {
    con.moveCursor(11, 65);
    answer = con.readText(field(FormField::Again), "Again ", true);
    if (holds(answer, "Y") || holds(answer, "N") || holds(answer, "y") || holds(answer, "n")) break;
    con.refuseAnswer(field(FormField::Again), Refusal::AskedAgain);
  }
  storeText(state.againAnswer, holds(answer, "N") || holds(answer, "n") ? "N"sv : "Y"sv);
}

namespace {

// One turn of the program, from its clearing of the screen: true where it
// closed the program.
bool runTurn(Console& con, CycleState& state, CycleObserver* observer) {
  con.clearScreen();
  if (runCycle(con, state, observer) == CycleStep::Restart) return false;
  askAgain(con, state);
  if (holds(state.againAnswer, "N")) {
    con.closeProgram();
    return true;
  }
  return false;
}

// After a turn that had to be seen, the next are seen, twice as many after
// each such turn in a row, up to this many: keys that the editor must take
// in every turn cost a turn run twice only now and then, and the end of a
// block of the key file only one turn seen.
constexpr int kMostSeenAfterMisses = 64;

// Every turn that nobody sees (the screen is cleared at the next one) is
// run unseen, and again, seen, from its start where it comes to anything
// that someone may see, or to any other end (an exception, which the turn
// then meets again, seen). A turn writes every member of the state that
// it reads before it reads it (the zone table aside, which only start-up
// writes), so what the unseen run left of it changes nothing.
void runTurnsUnseen(Console& con, CycleState& state) {
  int seenAfterMiss = 0;
  int seenToCome = 0;
  for (;;) {
    Console::StretchMark mark;
    bool unseen = false;
    if (seenToCome > 0) {
      --seenToCome;
    } else {
      unseen = con.beginUnseenStretch(mark);
    }
    bool closed = false;
    try {
      closed = runTurn(con, state, nullptr);
    } catch (...) {
      if (!unseen) throw;
      con.seeAgainFrom(mark);
      // This turn again, seen, and the ones after it.
      seenAfterMiss = std::min(std::max(1, seenAfterMiss * 2), kMostSeenAfterMisses);
      seenToCome = seenAfterMiss;
      continue;
    }
    if (unseen) {
      con.endUnseenStretch();
      seenAfterMiss = 0;
    }
    if (closed) return;
  }
}

}  // namespace

void runProgram(Console& con, CycleState& state, CycleObserver* observer) {
  startUp(con, state);
  if (observer == nullptr && con.mayRunUnseen()) return runTurnsUnseen(con, state);
  while (!runTurn(con, state, observer)) {
  }
}

}  // namespace legwise

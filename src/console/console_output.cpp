// Screen output: the line-fit rule before every item, the three endings, and
// the 14-column print zones starting at columns 1, 15, 29, 43, 57 (the zone at
// 71 has only 10 columns and is never used).
#include <stdexcept>

#include "legwise/console/console.hpp"
#include "legwise/console/number_format.hpp"

namespace legwise {

namespace {
constexpr int kZoneWidth = 14;
}

// The console is the 80x25 colour text screen from the start, so selecting it
// changes nothing.
void Console::setTextMode() {}

void Console::setColours(int foreground, int background, int border) {
  if (foreground < 0 || foreground > 31 || background < 0 || background > 15 || border < 0 ||
      border > 15) {
    throw std::out_of_range("setColours: colour number out of range");
  }
  screen_.setColours(foreground, background, border);
}

// Key labels are off from the start and never switched on.
void Console::keyLabelsOff() {
  screen_.setKeyLabels(false);
}

void Console::clearScreen() {
  if (transcribed_) keys_.clearing(screen_);
  if (unseen()) {
    screen_.moveCursor(1, 1);
  } else {
    screen_.clear();
  }
}

void Console::outsideScreen() {
  throw std::out_of_range("moveCursor: position outside the screen");
}

// To the next print zone, or to a new line when fewer than a zone's width of
// columns would be left after it.
void Console::nextZone() {
  const int p = screen_.cursorColumn() - 1;
  const int d = kZoneWidth - (p % kZoneWidth);
  if (kColumns - p < d + kZoneWidth) {
    screen_.newLine();
  } else {
    screen_.putText(blanks(static_cast<std::size_t>(d)));
  }
}

// A number is written as its text and one blank after it.
void Console::showNumber(float value, ItemEnding ending) {
  char text[kMaxNumberText + 1];
  const std::size_t n = formatNumber(value, text);
  text[n] = ' ';
  writeItem(std::string_view(text, n + 1), ending);
}

void Console::endProgram(int status) {
  if (inStretch_) stretchToBeSeen();
  screen_.setCursorVisible(false);
  throw ProgramExit{status};
}

}  // namespace legwise

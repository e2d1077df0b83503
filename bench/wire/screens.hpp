// Screens as a terminal shows them, for the wire bench: the cells and the
// cursor that libvterm holds after each frame of recorded output, and the
// normalising of blanks that lets two painters be compared cell for cell.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "legwise/screen/cp437.hpp"

namespace wire {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
inline constexpr int kCells = kRows * kColumns;

// Attribute bits of a cell.
inline constexpr int kBold = 1, kUnderline = 2, kItalic = 4, kBlink = 8, kReverse = 16,
                     kStrike = 32;
// The attributes that show on a blank.
inline constexpr int kShowOnBlank = kUnderline | kReverse | kStrike;

// A colour is -1 (the terminal's default), a palette index, or 2^24 + RGB.
struct Cell {
  std::int32_t cp = 32;  // 0: never written; -1: the right half of a wide character
  std::int32_t fg = -1;
  std::int32_t bg = -1;
  int attrs = 0;
  bool operator==(const Cell&) const = default;
};

struct Screen {
  std::vector<Cell> cells;  // row-major, kCells of them
  int row = 0;              // the cursor, 0-based
  int column = 0;
  bool cursorVisible = true;
};

inline bool isBlank(const Cell& c) {
  return (c.cp == 0 || c.cp == 32) && (c.attrs & kShowOnBlank) == 0;
}

// The screen after each frame, the frames fed in order to one fresh
// emulator (80x25, UTF-8, the alternate screen allowed, erases with the
// current background).
std::vector<Screen> replay(const std::vector<std::string>& frames);

// A blank's foreground and bold, italic or blink do not show, and an erase
// leaves them other than a written blank has them; so every blank takes
// the foreground and attributes most common among the characters on the
// same background, across all the screens of one run.
class Normaliser {
 public:
  explicit Normaliser(const std::vector<Screen>& screens);
  std::vector<Cell> operator()(const std::vector<Cell>& cells) const;
  Screen operator()(const Screen& s) const;

 private:
  struct Look {
    std::int32_t bg, fg;
    int attrs;
  };
  std::vector<Look> best_;  // per background
};

// The most common blank cell (none: the first cell, unchanged, when there
// is no blank at all).
Cell commonestBlank(const std::vector<Cell>& cells, bool* found = nullptr);

// Each row as UTF-8, trailing blanks removed.
std::vector<std::string> screenText(const std::vector<Cell>& cells);

// A code point as UTF-8: the program's own encoder (the screen library).
inline void appendUtf8(std::string& out, std::int32_t cp) {
  legwise::appendUtf8(out, static_cast<char32_t>(cp));
}

}  // namespace wire

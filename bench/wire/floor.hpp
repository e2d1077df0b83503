// The floor: for each frame, the fewest bytes found that a painter knowing
// both screens could send, by a shortest-path search over the cells in
// row-major order. At each cell it may write (the character, after one
// combined SGR where the colours change), rewrite an unchanged cell to
// close a short gap, repeat a character (rep), erase to the row's end (el)
// or a run of blanks (ech) where the terminal erases with the background
// (bce), or skip ahead by the cheapest move: cup, home, cr, line feed, hpa,
// vpa, cuf/cub/cuu/cud or their one-step forms, optionally tabs (stops
// every `it` columns), with ECMA-48's default parameter 1 left out. A full
// row's autowrap is free where the terminal has am and xenl. No mode
// strings are counted and no cursor shape: a floor for row-major painters,
// not a proof for every order.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "wire/caps.hpp"
#include "wire/screens.hpp"

namespace wire {

struct Pen {
  std::int32_t fg = -1;
  std::int32_t bg = -1;
  int attrs = 0;
  bool operator==(const Pen&) const = default;
};

struct Pos {
  int row = 0;
  int column = 0;
  bool operator==(const Pos&) const = default;
};

class Floor {
 public:
  Floor(const Caps& caps, bool tabs);

  // The bytes that turn `old` (nullptr: unknown) into `now` and leave the
  // cursor at `target`, starting with the cursor at `from` (unknown where
  // unset) and the pen `pen`, which ends as the frame leaves it.
  std::string frame(const std::vector<Cell>* old, const std::vector<Cell>& now,
                    std::optional<Pos> from, Pos target, Pen& pen);
  // The first screen's bytes: the best of a clear to the default blank,
  // a clear to the screen's commonest blank (bce), or every cell painted
  // over an unknown screen.
  std::string first(const Screen& screen, Pen& pen);

  const Caps& caps() const { return caps_; }
  // One SGR from pen `from` (unset: unknown) to `to`.
  static std::string sgr(std::optional<Pen> from, Pen to);

 private:
  static Maybe cheapest(const std::vector<Maybe>& options);
  Maybe times(const char* name, int n) const;
  Maybe counted(const char* name, int n) const;
  Maybe vertical(int from, int to) const;
  Maybe forward(int from, int to) const;
  Maybe horizontal(int from, int to) const;
  const std::string& move(std::optional<Pos> from, Pos to);

  Caps caps_;
  bool bce_;
  bool autowrap_;
  bool hasRep_;
  bool hasEch_;
  int tabStops_;
  int longestMove_;
  std::unordered_map<long, std::string> moves_;
};

// The floor's bytes for each screen, the first drawn on an unknown terminal.
std::vector<std::string> floorFrames(const Caps& caps, bool tabs,
                                     const std::vector<Screen>& screens);

}  // namespace wire

// The shared records of a run: one CycleState, created before start-up and
// never reset; each stage overwrites its own members. Every number is a
// binary32 value, rounded each time it is stored.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "legwise/screen/short_text.hpp"

namespace legwise {

// A text stored in a member. Where its length is the member's already, as
// "ONE" for "TWO" and every a/p and Again answer, the bytes are written in
// place, with no library call and its checks, which the string's own
// assignment makes.
inline void storeText(std::string& member, std::string_view text) {
  if (member.size() != text.size()) {
    member.assign(text.data(), text.size());
    return;
  }
  for (std::size_t i = 0; i < text.size(); ++i) member[i] = text[i];
}

// A text member with room for the longest line the console reads, stored
// in place. A zone answer's length changes from one cycle to the next
// ("EST", "+3"), and a std::string's assignment of another length is a
// library call and its checks.
class LineText {
 public:
  static constexpr std::size_t kRoom = 255;  // Console::kMaxLine
  // The text's first kRoom bytes: no line read is longer.
  void store(std::string_view text) {
    size_ = text.size() < kRoom ? text.size() : kRoom;
    if (isShortText(size_)) [[likely]] {
      copyShortText(bytes_.data(), text);
      return;
    }
    for (std::size_t i = 0; i < size_; ++i) bytes_[i] = text[i];
  }
  std::string_view text() const { return {bytes_.data(), size_}; }

 private:
  std::array<char, kRoom> bytes_{};
  std::size_t size_ = 0;
};

inline void storeText(LineText& member, std::string_view text) {
  member.store(text);
}

// Whether a text (a member, an answer) is exactly this one: the lengths,
// then the bytes, compared for the length of the text, which is known
// where it is written, so the compiler compares them in place, where the
// library's comparison, even of views, calls out for a length it cannot
// see.
inline bool holds(std::string_view member, std::string_view text) {
  return member.size() == text.size() && std::memcmp(member.data(), text.data(), text.size()) == 0;
}

// Slots 1 to 25 of zone offsets in hours (local hour + offset = Greenwich).
struct ZoneTable {
  std::array<float, 26> slots{};  // index 0 unused
  float operator[](int slot) const { return slots[static_cast<std::size_t>(slot)]; }
  float& operator[](int slot) { return slots[static_cast<std::size_t>(slot)]; }
};

struct TimeEntry {
  float hour = 0.0F;
  float minute = 0.0F;
  LineText zoneText;
  float grx = 0.0F;
  float mins = 0.0F;
};

enum class CycleStep { Continue, Restart };

enum class EndOrder { Later, Same, Earlier };

struct CycleState {
  ZoneTable zones;
  TimeEntry startEntry;
  TimeEntry endEntry;
  float day2 = 1.0F;
  std::string meridiem = " ";
  float hour24 = 0.0F;
  std::string whichEntry;
  float grx = 0.0F;
  float adj = 0.0F;
  float dif = 0.0F;
  float hrs = 0.0F;
  float mins = 0.0F;
  float days = 0.0F;
  float hoursOfDay = 0.0F;
  std::string againAnswer = "Y";
};

}  // namespace legwise

// The answers' own room, filled only before a read that asks for keys.
#include "legwise/console/answer_log.hpp"

#include <algorithm>

namespace legwise {

void AnswerLog::keepInRoom() {
  for (std::size_t id = 0; id < kFields; ++id) {
    Answer& a = answers_[id];
    std::array<char, kRoom>& room = rooms_[id];
    if (a.line.empty() || a.line.data() == room.data()) continue;  // nothing, or kept already
    const std::size_t n = std::min(a.line.size(), kRoom);
    std::copy_n(a.line.data(), n, room.data());
    a.line = {room.data(), n};
  }
}

}  // namespace legwise

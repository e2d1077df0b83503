// The run's lines on stderr; see the header.
#include "legwise/console/stderr_lines.hpp"

#include <cstdio>

namespace legwise {

namespace {
void put(std::string_view bytes) {
  if (bytes.empty()) return;
  std::fwrite(bytes.data(), 1, bytes.size(), stderr);
  std::fflush(stderr);
}
}  // namespace

void StderrLines::write(std::string_view line) {
  if (holding_) {
    held_ += line;
    return;
  }
  put(line);
}

void StderrLines::tell(std::string_view what) {
  std::string line = "legwise2: ";
  line += what;
  line += '\n';
  write(line);
}

void StderrLines::release() {
  holding_ = false;
  put(held_);
  held_.clear();
  held_.shrink_to_fit();
}

}  // namespace legwise

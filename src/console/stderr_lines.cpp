// The run's lines on stderr; see the header.
#include "legwise/console/stderr_lines.hpp"

#include <cstdio>

namespace legwise {

namespace {

// The first of the lines held now, for a signal handler; none where no
// lines are held.
std::atomic<const void*> gFirstHeld{nullptr};

void put(std::string_view bytes) {
  if (bytes.empty()) return;
  std::fwrite(bytes.data(), 1, bytes.size(), stderr);
  std::fflush(stderr);
}

}  // namespace

StderrLines::~StderrLines() {
  if (gFirstHeld.load() == first_.get()) gFirstHeld.store(nullptr);
  dropHeld();
}

// The chain freed a line at a time, not by recursion.
void StderrLines::dropHeld() {
  for (std::unique_ptr<Held> held = std::move(first_); held;) {
    std::unique_ptr<Held> next(held->next.load());
    held = std::move(next);
  }
  last_ = nullptr;
}

void StderrLines::hold() {
  holding_ = true;
}

void StderrLines::write(std::string_view line) {
  if (!holding_) return put(line);
  auto held = std::make_unique<Held>();
  held->text = line;
  Held* const added = held.release();
  if (last_ == nullptr) {
    first_.reset(added);
    gFirstHeld.store(added);
  } else {
    last_->next.store(added);
  }
  last_ = added;
}

void StderrLines::tell(std::string_view what) {
  std::string line = "legwise2: ";
  line += what;
  line += '\n';
  write(line);
}

void StderrLines::release() {
  holding_ = false;
  gFirstHeld.store(nullptr);
  for (const Held* held = first_.get(); held != nullptr; held = held->next.load()) put(held->text);
  dropHeld();
}

void StderrLines::writeHeldFromHandler(void (*out)(const char* bytes, std::size_t size)) {
  const auto* held = static_cast<const Held*>(gFirstHeld.load());
  for (; held != nullptr; held = held->next.load()) out(held->text.data(), held->text.size());
}

}  // namespace legwise

// The lines a run tells on stderr ("legwise2: line 4: ..."): the refusals
// of answers read from a file, an early end of the keys, a failed read or
// write. Each is written whole and in the order told; while the form stands
// on the terminal or console that stderr shows, they are held (written
// there they would be drawn over, or lost with the form's buffer) and
// written once it has been given back.
//
// A signal that ends the run while lines are held (SIGTERM, SIGHUP) still
// gets them out: its handler writes them once the terminal is put back
// (writeHeldFromHandler). So the held lines are a chain, each line made
// whole before it is linked to the one before, and the handler, which
// interrupts this same thread, only ever follows links to whole lines.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace legwise {

class StderrLines {
 public:
  StderrLines() = default;
  StderrLines(const StderrLines&) = delete;
  StderrLines& operator=(const StderrLines&) = delete;
  ~StderrLines();

  // Lines told from now on wait for release().
  void hold();
  // A whole line, "legwise2: " and its line feed included.
  void write(std::string_view line);
  // "legwise2: what", as a line.
  void tell(std::string_view what);
  // The held lines written; later ones go at once.
  void release();

  // From a signal handler: the lines held at this moment, each passed to
  // `out` (which must itself be safe in a handler); nothing where none are
  // held. Uses no allocation and no lock.
  static void writeHeldFromHandler(void (*out)(const char* bytes, std::size_t size));

 private:
  struct Held {
    std::string text;
    std::atomic<Held*> next{nullptr};
  };
  void dropHeld();

  bool holding_ = false;
  std::unique_ptr<Held> first_;
  Held* last_ = nullptr;
};

}  // namespace legwise

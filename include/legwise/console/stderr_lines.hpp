// The lines a run tells on stderr ("legwise2: line 4: ..."): the refusals
// of answers read from a file, an early end of the keys, a failed read or
// write. Each is written whole and in the order told; while the form stands
// on the terminal or console that stderr shows, they are held (written
// there they would be drawn over, or lost with the form's buffer) and
// written once it has been given back.
#pragma once

#include <string>
#include <string_view>

namespace legwise {

class StderrLines {
 public:
  // Lines told from now on wait for release().
  void hold() { holding_ = true; }
  // A whole line, "legwise2: " and its line feed included.
  void write(std::string_view line);
  // "legwise2: what", as a line.
  void tell(std::string_view what);
  // The held lines written; later ones go at once.
  void release();

 private:
  bool holding_ = false;
  std::string held_;
};

}  // namespace legwise

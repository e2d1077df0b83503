// Fuzzes the whole program on random input files through the headless path,
// as the program reads a file: byte by byte through the file key decoder.
// Every run must end (the input runs out) with status 0 or 1.
#include <cstdint>
#include <cstdlib>

#include "legwise/headless.hpp"
#include "legwise/stages.hpp"
#include "legwise/terminal.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<legwise::Key> keys =
      legwise::fileKeys(std::string_view(reinterpret_cast<const char*>(data), size));
  legwise::ScriptedKeys source(keys);
  source.redirectedFlag = true;
  legwise::CycleState state;
  const auto r =
      legwise::runHeadless(source, [&](legwise::Console& con) { legwise::runProgram(con, state); });
  if (!r.exited || (r.status != 0 && r.status != 1)) std::abort();
  if (legwise::screenText(r.screen).size() < 25) std::abort();
  return 0;
}

// Fuzzes the whole program on random input files through the headless path,
// as the program reads a file: byte by byte through the file key decoder.
// Every run must end (the input runs out) with status 0 or 1, and end the
// same when the line editor takes typed-ahead characters in runs.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "legwise/calculator/control.hpp"
#include "legwise/calculator/duration.hpp"
#include "legwise/calculator/entry.hpp"
#include "legwise/calculator/zones.hpp"
#include "legwise/console/key_file.hpp"
#include "legwise/vt/capabilities.hpp"
#include "legwise/vt/renderer.hpp"
#include "support/headless.hpp"

namespace {
legwise::HeadlessResult run(const std::vector<legwise::Key>& keys, bool runs) {
  legwise::ScriptedKeys source(keys);
  source.redirectedFlag = true;
  source.offerRuns = runs;
  legwise::CycleState state;
  return legwise::runHeadless(source,
                              [&](legwise::Console& con) { legwise::runProgram(con, state); });
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<legwise::Key> keys =
      legwise::fileKeys(std::string_view(reinterpret_cast<const char*>(data), size));
  const auto r = run(keys, false);
  if (!r.exited || (r.status != 0 && r.status != 1)) std::abort();
  if (legwise::screenText(r.screen).size() < 25) std::abort();
  // Lines typed ahead, as a file's are, taken in runs: the same run.
  const auto inRuns = run(keys, true);
  if (!(inRuns.screen == r.screen) || inRuns.status != r.status) std::abort();
  // Through the key file, in blocks of a size the input's first byte
  // picks, its turns run unseen where they can: the same run as with
  // every turn seen.
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t block = size == 0 ? 0 : std::size_t{data[0]} * 11;
  const auto fromFile = [&](bool unseenTurns) {
    legwise::FileKeys file(bytes, block);
    legwise::CycleState state;
    return legwise::runHeadless(file, [&](legwise::Console& con) {
      con.allowUnseenStretches(unseenTurns);
      legwise::runProgram(con, state);
    });
  };
  const auto seen = fromFile(false);
  const auto unseen = fromFile(true);
  if (!(unseen.screen == seen.screen) || unseen.status != seen.status ||
      unseen.exited != seen.exited)
    std::abort();
  return 0;
}

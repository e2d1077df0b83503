// The headless driver, test support: console operations run on scripted
// keys through the program's own run wrapper, with the screen handed back
// as 25 rows of code page 437 bytes. The tests, fuzzers, benchmarks and the
// picture tool link it; the program does not.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "legwise/console/console.hpp"
#include "legwise/console/host.hpp"
#include "legwise/console/run.hpp"
#include "legwise/screen/cp437.hpp"

namespace legwise {

// Keys for a typed text: '\n' is Enter, every other byte a character key.
std::vector<Key> typed(std::string_view text);

// A scripted key source; when the script is used up, the input has ended.
class ScriptedKeys : public RunHost {
 public:
  ScriptedKeys() = default;
  explicit ScriptedKeys(std::vector<Key> keys) : keys_(keys.begin(), keys.end()) {}
  void add(const std::vector<Key>& keys) { keys_.insert(keys_.end(), keys.begin(), keys.end()); }

  Key readKey(const Screen& frame) override;
  void discardTypeAhead() override { keys_.clear(); }
  void bell() override { ++bells; }
  bool redirected() const override { return redirectedFlag; }
  // With offerRuns, leading character keys are offered as typed ahead.
  std::string_view typedAhead(std::size_t most) override;
  void takeTyped(std::size_t count) override;
  std::string_view typedLine(std::size_t most) override;

  int bells = 0;
  int waits = 0;
  bool redirectedFlag = false;
  bool offerRuns = false;
  Screen lastFrame;

 private:
  std::deque<Key> keys_;
  std::string run_;
};

struct HeadlessResult {
  Screen screen;
  bool exited = false;  // endProgram was called
  int status = 0;
};

HeadlessResult runHeadless(RunHost& keys, const std::function<void(Console&)>& body);

// The 25 rows as code page 437 bytes, each 80 long.
std::vector<std::string> screenRows(const Screen& screen);

}  // namespace legwise

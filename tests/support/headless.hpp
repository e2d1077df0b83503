// The headless driver, test support: console operations run on scripted
// keys through the program's own run wrapper, with the screen handed back
// as 25 rows of code page 437 bytes. The tests, fuzzers, benchmarks and the
// picture tool link it; the program does not.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "legwise/console/console.hpp"
#include "legwise/console/host.hpp"
#include "legwise/console/key_file.hpp"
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

// Keys from bytes through the program's own key file, handed over in
// blocks of at most `block` bytes (0: all at once), as a file or a pipe
// hands them over.
class FileKeys : public RunHost, private KeyBlockSource {
 public:
  FileKeys(std::string bytes, std::size_t block) : bytes_(std::move(bytes)), block_(block) {}

  Key readKey(const Screen& frame) override { return keyFile_.next(frame); }
  bool redirected() const override { return true; }
  bool keysFromFile() const override { return true; }
  std::string_view typedAhead(std::size_t most) override { return keyFile_.typedAhead(most); }
  void takeTyped(std::size_t count) override { keyFile_.takeTyped(count); }
  std::string_view typedLine(std::size_t most) override { return keyFile_.typedLine(most); }
  KeyFile* keyFile() override { return &keyFile_; }

 private:
  BlockRead readBlock(char* buffer, std::size_t room, const Screen& frame) override;

  std::string bytes_;
  std::size_t block_;
  std::size_t taken_ = 0;
  KeyFile keyFile_{*this};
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

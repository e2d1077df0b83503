// Headless runs: no terminal, keys from a script, the screen as the result.
#include "support/headless.hpp"

#include <algorithm>
#include <cstring>

#include "legwise/screen/cp437.hpp"

namespace legwise {

// Feeds keys from memory to a console body and hands back the screen it leaves. ScriptedKeys
// serves single keys and runs of characters from one queue, so a run that was only looked at is
// still there for readKey. FileKeys instead cuts a byte string into blocks for its key file.
std::vector<Key> typed(std::string_view text) {
  std::vector<Key> keys;
  keys.reserve(text.size());
  for (char c : text) {
    keys.push_back(c == '\n' ? Key{KeyKind::Enter, 0}
                             : Key::character(static_cast<std::uint8_t>(c)));
  }
  return keys;
}

Key ScriptedKeys::readKey(const Screen& frame) {
  ++waits;
  lastFrame = frame;
  if (keys_.empty()) return Key{KeyKind::EndOfInput, 0};
  const Key k = keys_.front();
  keys_.pop_front();
  return k;
}

// Only looks: the keys stay queued until takeTyped. The view points into run_, so the next call
// overwrites it.
std::string_view ScriptedKeys::typedAhead(std::size_t most) {
  run_.clear();
  if (!offerRuns) return {};
  for (const Key& k : keys_) {
    if (k.kind != KeyKind::Char || run_.size() == most) break;
    run_.push_back(static_cast<char>(k.ch));
  }
  return run_;
}

// The characters typedAhead offers, where an Enter follows them.
std::string_view ScriptedKeys::typedLine(std::size_t most) {
  if (!offerRuns) return {};
  const std::string_view run = typedAhead(most);
  // The size test comes first, so the index stays inside the queue. With "ab" and Enter queued and
  // most 1, the run is "a", 'b' follows, and nothing is taken.
  if (run.size() == keys_.size() || keys_[run.size()].kind != KeyKind::Enter) return {};
  // The extra one removes the Enter too; run_ holds its own copy of the characters.
  keys_.erase(keys_.begin(), keys_.begin() + static_cast<std::ptrdiff_t>(run.size() + 1));
  return run;  // a string's view: its data even where it is empty
}

// count must not exceed the keys queued.
void ScriptedKeys::takeTyped(std::size_t count) {
  keys_.erase(keys_.begin(), keys_.begin() + static_cast<std::ptrdiff_t>(count));
}

BlockRead FileKeys::readBlock(char* buffer, std::size_t room, const Screen& /*frame*/) {
  if (taken_ == bytes_.size()) return {BlockRead::Outcome::Ended, 0};
  std::size_t n = std::min(room, bytes_.size() - taken_);
  // Ten bytes with block_ 4 and ample room arrive as 4, 4 and 2, then Ended.
  if (block_ != 0) n = std::min(n, block_);
  std::memcpy(buffer, bytes_.data() + taken_, n);
  taken_ += n;
  return {BlockRead::Outcome::Bytes, n};
}

HeadlessResult runHeadless(RunHost& keys, const std::function<void(Console&)>& body) {
  const RunOutcome outcome = runOn(keys, [&](Console& console, const TextOut&) { body(console); });
  return HeadlessResult{outcome.last, outcome.ended, outcome.status};
}

std::vector<std::string> screenRows(const Screen& screen) {
  std::vector<std::string> rows;
  rows.reserve(kRows);
  for (int r = 1; r <= kRows; ++r) rows.push_back(screen.text(r));
  return rows;
}

}  // namespace legwise

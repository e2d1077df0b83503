// Fuzzes the line editor and the line readers on random key streams: each
// byte picks a key. The cursor must stay on the screen, no line may exceed
// 255 characters, the run must end when the keys do, and taking typed-ahead
// characters in runs must change nothing.
#include <cstdint>
#include <cstdlib>

#include "support/headless.hpp"

namespace {
constexpr legwise::Field kTestField{200, "Test", "answer"};

legwise::Key keyOf(std::uint8_t b) {
  using legwise::KeyKind;
  constexpr KeyKind kinds[] = {KeyKind::Enter, KeyKind::Backspace, KeyKind::Left,    KeyKind::Right,
                               KeyKind::Home,  KeyKind::End,       KeyKind::Ins,     KeyKind::Del,
                               KeyKind::Esc,   KeyKind::Ignored,   KeyKind::Unmapped};
  if (b >= 32) return legwise::Key::character(b);
  if (b < std::size(kinds)) return legwise::Key{kinds[b], 0};
  if (b == 31) return legwise::Key{KeyKind::Break, 0};
  return legwise::Key::character(static_cast<std::uint8_t>('0' + b % 10));
}

// One run of the readers on the keys, taking characters typed ahead in runs
// or one by one.
legwise::HeadlessResult run(const std::vector<legwise::Key>& keys, std::uint8_t how, bool runs,
                            int& bells) {
  legwise::ScriptedKeys source(keys);
  source.redirectedFlag = (how & 1) != 0;
  source.offerRuns = runs;
  const int row = 1 + how % 24;
  const auto r = legwise::runHeadless(source, [&](legwise::Console& con) {
    for (;;) {
      con.moveCursor(row, 1 + (how >> 3) % 80);
      if ((how & 2) != 0) {
        if (con.readText(kTestField, "Again ", true).size() > 255) std::abort();
      } else {
        con.readNumber(kTestField, " ", false);
      }
      const legwise::Screen& s = con.screen();
      if (s.cursorRow() < 1 || s.cursorRow() > legwise::kRows || s.cursorColumn() < 1 ||
          s.cursorColumn() > legwise::kColumns + 1) {
        std::abort();
      }
    }
  });
  if (!r.exited) std::abort();
  bells = source.bells;
  return r;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::vector<legwise::Key> keys;
  for (std::size_t i = 1; i < size; ++i) keys.push_back(keyOf(data[i]));
  // Typed-ahead characters taken in runs must leave exactly what the same
  // keys leave one at a time.
  int bellsOneByOne = 0;
  int bellsInRuns = 0;
  const auto oneByOne = run(keys, data[0], false, bellsOneByOne);
  const auto inRuns = run(keys, data[0], true, bellsInRuns);
  if (!(oneByOne.screen == inRuns.screen) || oneByOne.status != inRuns.status ||
      bellsOneByOne != bellsInRuns) {
    std::abort();
  }
  return 0;
}

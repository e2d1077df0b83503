// The terminal's key decoder: one table of byte strings and keys, split
// reads, the Esc timeout, UTF-8, bracketed paste.
#include "legwise/vt/key_decoder.hpp"

#include "legwise/vt/capabilities.hpp"
#include "legwise/vt/renderer.hpp"
#include "support/support.hpp"

namespace legwise {
namespace {

using testing::key;

std::vector<Key> decodeAll(KeyDecoder& d) {
  std::vector<Key> keys;
  while (d.hasKey()) keys.push_back(d.take());
  return keys;
}

std::vector<Key> decode(std::string_view bytes, bool timeout = true) {
  KeyDecoder d;
  d.feed(bytes);
  if (timeout && d.partial()) d.timeout();
  return decodeAll(d);
}

Key ch(std::uint8_t c) {
  return Key::character(c);
}

TEST(KeyDecoder, Table) {
  const Key home = key(KeyKind::Home), end = key(KeyKind::End), ins = key(KeyKind::Ins),
            del = key(KeyKind::Del), left = key(KeyKind::Left), right = key(KeyKind::Right),
            esc = key(KeyKind::Esc), enter = key(KeyKind::Enter), bs = key(KeyKind::Backspace);
  // A key the line has no use for is a key all the same (any key ends the
  // wait after a break).
  const Key other = key(KeyKind::Ignored);
  const std::pair<std::string, std::vector<Key>> table[] = {
      {"a1 ~", {ch('a'), ch('1'), ch(' '), ch('~')}},
      {"\r", {enter}},
      {"\n", {enter}},
      {"\r\n", {enter}},
      {"\r\r", {enter, enter}},
      {"\x7f", {bs}},
      {"\b", {bs}},
      {"\x03", {key(KeyKind::Break)}},
      {"\t\x01\x1a", {other, other, other}},
      {"\x1b[C\x1b[D", {right, left}},
      {"\x1bOC\x1bOD", {right, left}},
      {"\x1b[1;5C\x1b[1;2D", {right, left}},
      {"\x1b[A\x1b[B\x1bOA", {other, other, other}},
      {"\x1b[H\x1b[F\x1bOH\x1bOF", {home, end, home, end}},
      {"\x1b[1~\x1b[2~\x1b[3~\x1b[4~", {home, ins, del, end}},
      {"\x1b[5~\x1b[6~", {other, other}},
      {"\x1b[7~\x1b[8~", {home, end}},
      {"\x1b[7$\x1b[8^\x1b[3@\x1b[2^", {home, end, del, ins}},  // rxvt with modifiers
      {"\x1b[3;5~\x1b[1;3H\x1b[2;2~", {del, home, ins}},
      {"\x1b[[A\x1b[15~\x1bOP\x1b[24~", {other, other, other, other}},  // F1 F5 F1 F12
      {"\x1b", {esc}},
      {"\x1b\x1b", {esc, esc}},
      {"\x1bx", {esc, ch('x')}},
      {"\x1bOM", {enter}},
      {"\xc3\xa9", {ch(0x82)}},                    // é
      {"\xe2\x96\x91", {ch(0xB0)}},                // ░
      {"\xe2\x82\xac", {key(KeyKind::Unmapped)}},  // € is not in code page 437
      {"\xff", {key(KeyKind::Unmapped)}},
      {"\x1b[200~ab\r\ncd\x7f\x1b[3~\x1b\x03\n\x1b[201~\x7f",
       {ch('a'), ch('b'), enter, ch('c'), ch('d'), enter, bs}},
  };
  for (const auto& [bytes, keys] : table) {
    EXPECT_EQ(decode(bytes), keys) << ::testing::PrintToString(bytes);
  }
}

TEST(KeyDecoder, SequencesSplitAcrossReads) {
  const std::string bytes = "x\x1b[3~\x1bOH\xc3\xa9\x1b[200~q\x1b[201~\r\n";
  const std::vector<Key> whole = decode(bytes, false);
  ASSERT_EQ(whole.size(), 6U);
  for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
    KeyDecoder d;
    d.feed(bytes.substr(0, cut));
    d.feed(bytes.substr(cut));
    EXPECT_EQ(decodeAll(d), whole) << "cut at " << cut;
  }
  // Byte by byte, with no timeout in between.
  KeyDecoder d;
  for (char c : bytes) d.feed(std::string(1, c));
  EXPECT_EQ(decodeAll(d), whole);
}

TEST(KeyDecoder, LoneEscWaitsForTheTimeout) {
  KeyDecoder d;
  d.feed("\x1b");
  EXPECT_FALSE(d.hasKey());
  EXPECT_TRUE(d.partial());
  d.timeout();
  EXPECT_EQ(decodeAll(d), std::vector<Key>{key(KeyKind::Esc)});
  EXPECT_FALSE(d.partial());
  // A CSI cut off by the timeout: Esc, then what followed as typed.
  d.feed("\x1b[");
  d.timeout();
  EXPECT_EQ(decodeAll(d), (std::vector<Key>{key(KeyKind::Esc), ch('[')}));
  // A UTF-8 character cut short.
  d.feed("\xc3");
  d.timeout();
  EXPECT_EQ(decodeAll(d), std::vector<Key>{key(KeyKind::Unmapped)});
}

// The terminal's signal characters are keys at their place in the stream:
// what was typed before a break comes before it.
TEST(KeyDecoder, SignalCharactersAreKeysInOrder) {
  KeyDecoder d(Charset::Utf8, SignalChars{3, 0x1c, 0x1a});
  d.feed("1\x03\r7\x1c\x1a");
  EXPECT_EQ(decodeAll(d), (std::vector<Key>{ch('1'), key(KeyKind::Break), key(KeyKind::Enter),
                                            ch('7'), key(KeyKind::Quit), key(KeyKind::Suspend)}));
  // A terminal whose interrupt character is another: that one breaks, and
  // byte 3 still does.
  KeyDecoder other(Charset::Utf8, SignalChars{0x18, 0, 0});
  other.feed("\x18\x03\x1a");
  EXPECT_EQ(decodeAll(other),
            (std::vector<Key>{key(KeyKind::Break), key(KeyKind::Break), key(KeyKind::Ignored)}));
}

// A sequence that never ends is dropped as it comes, without holding it:
// what follows its final byte is read as usual.
TEST(KeyDecoder, OverlongSequencesAreDroppedInConstantMemory) {
  for (const std::string start : {"\x1b[", "\x1bO", "\x1b[?1;"}) {
    KeyDecoder d;
    d.feed(start);
    const std::string digits(4096, '7');
    for (int i = 0; i < 256; ++i) {  // a megabyte
      d.feed(digits);
      ASSERT_LE(d.pending(), KeyDecoder::kMaxSequence) << ::testing::PrintToString(start);
      ASSERT_FALSE(d.hasKey());
    }
    d.feed("Cx\x1b[D");
    EXPECT_EQ(decodeAll(d), (std::vector<Key>{ch('x'), key(KeyKind::Left)}))
        << ::testing::PrintToString(start);
  }
  // The longest real keys still decode.
  EXPECT_EQ(decode("\x1b[1;5C\x1b[3;5~"),
            (std::vector<Key>{key(KeyKind::Right), key(KeyKind::Del)}));
}

TEST(KeyDecoder, PlainLocaleTakesLatin1) {
  KeyDecoder d(Charset::Ascii);
  d.feed("\xe9");
  EXPECT_EQ(decodeAll(d), std::vector<Key>{ch(0x82)});
}

}  // namespace
}  // namespace legwise

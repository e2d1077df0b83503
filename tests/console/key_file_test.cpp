// Keys from a file: the decoding of line ends and control bytes, and the
// reader over blocks as a host hands them over. However the bytes are cut
// into blocks and however the console takes them (key by key, runs, whole
// lines), the keys are the whole file's keys, then the end of the input.
#include "legwise/console/key_file.hpp"

#include <random>

#include "legwise/console/console.hpp"
#include "support/support.hpp"

namespace legwise {
namespace {

using testing::key;

Key ch(std::uint8_t c) {
  return Key::character(c);
}

TEST(FileKeys, LineEndsAndControlBytes) {
  // Byte 27 is the Esc key; what follows it is typed text, never a sequence.
  const std::vector<Key> keys = fileKeys("a\r\nb\nc\rd\x7f\b\x01\x1b\xe9\n\n\x1b[C");
  const Key enter = key(KeyKind::Enter), bs = key(KeyKind::Backspace), esc = key(KeyKind::Esc);
  EXPECT_EQ(keys, (std::vector<Key>{ch('a'), enter, ch('b'), enter, ch('c'), enter, ch('d'), bs, bs,
                                    esc, ch(0xE9), enter, enter, esc, ch('['), ch('C')}));
}

// The file's bytes in blocks of random sizes, now and then a wake-up with
// no bytes; optionally a break once `breakAt` bytes have been handed over.
struct Blocks : KeyBlockSource {
  Blocks(std::string bytes, unsigned seed) : bytes(std::move(bytes)), rng(seed) {}
  BlockRead readBlock(char* buffer, std::size_t room, const Screen&) override {
    ++reads;
    if (given == breakAt) {
      breakAt = std::string::npos;
      return {BlockRead::Outcome::Break, 0};
    }
    if (given == bytes.size()) return {BlockRead::Outcome::Ended, 0};
    if (rng() % 5 == 0) return {};
    std::size_t n = std::min<std::size_t>({room, bytes.size() - given, 1 + rng() % 7});
    if (breakAt != std::string::npos) n = std::min(n, breakAt - given);
    bytes.copy(buffer, n, given);
    given += n;
    return {BlockRead::Outcome::Bytes, n};
  }
  std::string bytes;
  std::mt19937 rng;
  std::size_t given = 0;
  std::size_t breakAt = std::string::npos;
  int reads = 0;
};

// Every key the reader hands back, taken as the console may take them.
std::vector<Key> readAll(KeyFile& file, unsigned seed) {
  std::mt19937 rng(seed);
  const Screen frame;
  std::vector<Key> keys;
  for (;;) {
    const auto way = rng() % 3;
    if (const std::string_view line = way == 0 ? file.typedLine(255) : std::string_view();
        !noLine(line)) {
      for (char c : line) keys.push_back(ch(static_cast<std::uint8_t>(c)));
      keys.push_back(key(KeyKind::Enter));
      continue;
    }
    if (way == 1) {
      const std::string_view run = file.typedAhead(1 + rng() % 4);
      const std::size_t take = run.empty() ? 0 : rng() % (run.size() + 1);
      for (std::size_t i = 0; i < take; ++i) keys.push_back(ch(static_cast<std::uint8_t>(run[i])));
      file.takeTyped(take);
      if (take > 0) continue;
    }
    const Key k = file.next(frame);
    keys.push_back(k);
    if (k.kind == KeyKind::EndOfInput) return keys;
  }
}

TEST(KeyFile, AnyBlocksAnyWayOfTakingGiveTheFilesKeys) {
  const std::string text = "10\r\n30\n\np\r\rEST\x1b\x7f\x01 x \r\n\n2\r";
  std::vector<Key> expected = fileKeys(text);
  expected.push_back(key(KeyKind::EndOfInput));
  for (unsigned seed = 1; seed <= 300; ++seed) {
    Blocks blocks(text, seed);
    KeyFile file(blocks);
    ASSERT_EQ(readAll(file, seed), expected) << "seed " << seed;
    // The end stays the end, with no more waits.
    const int reads = blocks.reads;
    EXPECT_EQ(file.next(Screen{}).kind, KeyKind::EndOfInput);
    EXPECT_EQ(blocks.reads, reads);
  }
}

// What Windows editors and PowerShell write: no mark, a UTF-8 mark, UTF-16
// with its mark, each with LF and with CR LF. The UTF-8 mark is passed over
// however the blocks cut it; UTF-16 ends the run with status 1 and a
// message naming it, before any of its bytes is a key. A lone first byte
// that only begins a mark is a key.
TEST(KeyFile, ByteOrderMarks) {
  auto utf16 = [](std::string_view text, bool little) {
    std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
    for (char c : text) out += little ? std::string{c, '\0'} : std::string{'\0', c};
    return out;
  };
  for (const char* eol : {"\n", "\r\n"}) {
    const std::string text = std::string("10") + eol + "EST" + eol;
    std::vector<Key> keys = fileKeys(text);
    keys.push_back(key(KeyKind::EndOfInput));
    struct Case {
      std::string bytes;
      const char* refused;  // the encoding named, or none
    };
    const Case cases[] = {
        {text, nullptr},
        {"\xEF\xBB\xBF" + text, nullptr},
        {utf16(text, true), "UTF-16LE"},
        {utf16(text, false), "UTF-16BE"},
    };
    for (const Case& c : cases) {
      for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes) + " seed " + std::to_string(seed));
        Blocks blocks(c.bytes, seed);
        KeyFile file(blocks);
        if (c.refused == nullptr) {
          EXPECT_EQ(readAll(file, seed), keys);
          continue;
        }
        try {
          readAll(file, seed);
          ADD_FAILURE() << "read as keys";
        } catch (const ProgramExit& e) {
          EXPECT_EQ(e.status, 1);
          ASSERT_NE(e.told, nullptr);
          EXPECT_NE(std::string_view(e.told).find(c.refused), std::string_view::npos);
        }
      }
    }
  }
  for (const char* lone : {"\xEF", "\xEF\xBB", "\xFF", "\xEFx\n"}) {
    Blocks blocks(lone, 1);
    KeyFile file(blocks);
    std::vector<Key> keys = fileKeys(lone);
    keys.push_back(key(KeyKind::EndOfInput));
    EXPECT_EQ(readAll(file, 1), keys) << ::testing::PrintToString(lone);
  }
}

// The whole file in one block: a line is taken whole where its characters
// are at most `most` and its Enter follows, and nothing is taken where the
// block ends first.
TEST(KeyFile, ALineIsTakenWholeUpToTheMostAndItsEnter) {
  struct OneBlock : KeyBlockSource {
    explicit OneBlock(std::string_view bytes) : bytes(bytes) {}
    BlockRead readBlock(char* buffer, std::size_t room, const Screen&) override {
      if (given) return {BlockRead::Outcome::Ended, 0};
      given = true;
      const std::size_t n = bytes.copy(buffer, room);
      return {BlockRead::Outcome::Bytes, n};
    }
    std::string_view bytes;
    bool given = false;
  };
  OneBlock block("abc\r\nabcd\n\rx");
  KeyFile file(block);
  EXPECT_TRUE(noLine(file.typedLine(3)));  // nothing read yet
  EXPECT_EQ(file.next(Screen{}), ch('a'));
  EXPECT_EQ(file.typedLine(3), "bc");
  EXPECT_TRUE(noLine(file.typedLine(3)));  // four characters
  EXPECT_EQ(file.typedLine(4), "abcd");    // past the line feed of the CR LF
  const std::string_view empty = file.typedLine(4);
  EXPECT_FALSE(noLine(empty));
  EXPECT_EQ(empty, "");
  EXPECT_TRUE(noLine(file.typedLine(4)));  // the block ends before an Enter
  EXPECT_EQ(file.next(Screen{}), ch('x'));
  EXPECT_TRUE(noLine(file.typedLine(4)));
  EXPECT_EQ(file.next(Screen{}).kind, KeyKind::EndOfInput);
}

TEST(KeyFile, ABreakWhileWaitingComesAfterTheKeysBeforeIt) {
  Blocks blocks("12\n34\n", 1);
  blocks.breakAt = 3;
  KeyFile file(blocks);
  std::vector<Key> keys;
  for (Key k; (k = file.next(Screen{})).kind != KeyKind::EndOfInput;) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<Key>{ch('1'), ch('2'), key(KeyKind::Enter), key(KeyKind::Break),
                                    ch('3'), ch('4'), key(KeyKind::Enter)}));
}

}  // namespace
}  // namespace legwise

// Keys from a file: the decoding of line ends and control bytes, and the
// reader over blocks as a host hands them over. However the bytes are cut
// into blocks and however the console takes them (key by key, runs, whole
// lines), the keys are the whole file's keys, then the end of the input.
#include "legwise/console/key_file.hpp"

#include <cerrno>
#include <random>
#include <string>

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
                                    esc, ch(0xE9), enter, enter, esc, ch('['), ch('C'), enter}));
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

// A file's bytes as UTF-16 with its mark, little- or big-endian.
std::string utf16(std::u16string_view text, bool little) {
  std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
  for (const char16_t unit : text) {
    const auto low = static_cast<char>(unit & 0xFF);
    const auto high = static_cast<char>(unit >> 8);
    out += little ? std::string{low, high} : std::string{high, low};
  }
  return out;
}

// What Windows editors and PowerShell write: no mark, a UTF-8 mark, UTF-16
// with its mark, each with LF and with CR LF. The UTF-8 mark is passed over
// however the blocks cut it; UTF-16 gives the keys of its UTF-8 twin (a
// character beyond ASCII as the twin's bytes, a pair of surrogates split
// anywhere). A lone first byte that only begins a mark is a key.
TEST(KeyFile, ByteOrderMarks) {
  for (const bool crlf : {false, true}) {
    const std::string eol = crlf ? "\r\n" : "\n";
    const std::u16string eol16 = crlf ? u"\r\n" : u"\n";
    // é, the euro sign and U+1F600 (a surrogate pair).
    const std::string text =
        "10" + eol + "EST" + eol + "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80" + eol;
    const std::u16string text16 =
        u"10" + eol16 + u"EST" + eol16 + u"\u00E9\u20AC\U0001F600" + eol16;
    std::vector<Key> keys = fileKeys(text);
    keys.push_back(key(KeyKind::EndOfInput));
    for (const std::string& bytes :
         {text, "\xEF\xBB\xBF" + text, utf16(text16, true), utf16(text16, false)}) {
      for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(::testing::PrintToString(bytes) + " seed " + std::to_string(seed));
        Blocks blocks(bytes, seed);
        KeyFile file(blocks);
        EXPECT_EQ(readAll(file, seed), keys);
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

// UTF-16 that is not whole: a lone surrogate, a low one first, an odd byte
// at the very end; each is U+FFFD (EF BF BD), the text around it kept.
TEST(KeyFile, BrokenUtf16IsTheReplacementCharacter) {
  struct Case {
    std::string bytes;
    std::string twin;
  };
  const std::string fffd = "\xEF\xBF\xBD";
  const Case cases[] = {
      {utf16(u"a\xD800"
             u"b\n",
             true),
       "a" + fffd + "b\n"},
      {utf16(u"a\xDC00\xD800\n", true), "a" + fffd + fffd + "\n"},
      {utf16(u"ab\xD83D", false), "ab" + fffd},
      {utf16(u"ab\n", true) + "x", "ab\n" + fffd},
      {"\xFF\xFE", ""},
  };
  for (const Case& c : cases) {
    std::vector<Key> keys = fileKeys(c.twin);
    keys.push_back(key(KeyKind::EndOfInput));
    for (unsigned seed = 1; seed <= 20; ++seed) {
      Blocks blocks(c.bytes, seed);
      KeyFile file(blocks);
      EXPECT_EQ(readAll(file, seed), keys) << ::testing::PrintToString(c.bytes) << " seed " << seed;
    }
  }
}

// A last line with no line end (as Notepad saves it) is a line: its Enter
// comes before the end. Bytes that are no key after the last line end (a
// DOS end-of-file mark, a NUL) make no line, and neither does a mark alone.
TEST(KeyFile, ALastLineWithNoLineEndIsALine) {
  const Key enter = key(KeyKind::Enter), end = key(KeyKind::EndOfInput);
  struct Case {
    std::string bytes;
    std::vector<Key> keys;
  };
  const Case cases[] = {
      {"10", {ch('1'), ch('0'), enter, end}},
      {"10\n", {ch('1'), ch('0'), enter, end}},
      {"1\r\n2", {ch('1'), enter, ch('2'), enter, end}},
      {"1\n\x1a", {ch('1'), enter, end}},
      {"1\n\x1a\x00", {ch('1'), enter, end}},
      {"1\n\x1b", {ch('1'), enter, key(KeyKind::Esc), enter, end}},
      {"", {end}},
      {"\xEF\xBB\xBF", {end}},
      {"\xEF\xBB\xBF"
       "7",
       {ch('7'), enter, end}},
      {utf16(u"7", true), {ch('7'), enter, end}},
  };
  for (const Case& c : cases) {
    for (unsigned seed = 1; seed <= 30; ++seed) {
      Blocks blocks(c.bytes, seed);
      KeyFile file(blocks);
      EXPECT_EQ(readAll(file, seed), c.keys)
          << ::testing::PrintToString(c.bytes) << " seed " << seed;
    }
  }
}

// A read that fails ends the run with its errno, to be told and nothing
// else written.
TEST(KeyFile, AFailedReadEndsTheRunWithItsError) {
  struct Failing : KeyBlockSource {
    BlockRead readBlock(char*, std::size_t, const Screen&) override {
      return {BlockRead::Outcome::Failed, EISDIR};
    }
  } failing;
  KeyFile file(failing);
  try {
    file.next(Screen{});
    ADD_FAILURE() << "no failure";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.status, 1);
    EXPECT_EQ(e.inputError, EISDIR);
    EXPECT_FALSE(e.inputEnded);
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
  EXPECT_EQ(file.next(Screen{}).kind, KeyKind::Enter);  // the last line, with no line end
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

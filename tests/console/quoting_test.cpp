// Text from outside quoted for stderr: as itself between single quotes
// where every byte shows as itself in the locale's set, else in the
// shell's $'...' form, where no control, C1 control or stray byte stands
// raw. A table of cases in each set, and every byte in every set against
// the rule that no byte below 32, 127 or 128 to 159 comes out raw.
#include "legwise/console/quoting.hpp"

#include <gtest/gtest.h>

#include <string>

namespace legwise {
namespace {

TEST(Quoting, TheCases) {
  struct Case {
    std::string text;
    Charset charset;
    std::string quoted;
  };
  const Case cases[] = {
      {"XYZ", Charset::Ascii, "'XYZ'"},
      {"", Charset::Ascii, "''"},
      {"a b\\c", Charset::Ascii, "'a b\\c'"},
      {"it's", Charset::Ascii, "$'it\\'s'"},
      {"\x1b]0;TITLE\a", Charset::Utf8, "$'\\e]0;TITLE\\a'"},
      {"a\tb\nc\rd\be\vf\fg", Charset::Utf8, "$'a\\tb\\nc\\rd\\be\\vf\\fg'"},
      {"\x7f\x01", Charset::Utf8, "$'\\x7f\\x01'"},
      {"back\\slash\x1b", Charset::Utf8, "$'back\\\\slash\\e'"},
      // UTF-8: printable characters as themselves, C1 controls, stray and
      // cut-off bytes, overlong forms and surrogates escaped.
      {"caf\xc3\xa9", Charset::Utf8, "'caf\xc3\xa9'"},
      {"\xe2\x82\xac\xf0\x9f\x98\x80", Charset::Utf8, "'\xe2\x82\xac\xf0\x9f\x98\x80'"},
      {"\xc2\x9b"
       "2J",
       Charset::Utf8, "$'\\xc2\\x9b2J'"},
      {"\x9b"
       "2J",
       Charset::Utf8, "$'\\x9b2J'"},
      {"caf\xc3", Charset::Utf8, "$'caf\\xc3'"},
      {"\xc0\xaf", Charset::Utf8, "$'\\xc0\\xaf'"},
      {"\xe0\x80\xaf", Charset::Utf8, "$'\\xe0\\x80\\xaf'"},
      {"\xed\xa0\x80", Charset::Utf8, "$'\\xed\\xa0\\x80'"},
      {"\xf4\x90\x80\x80", Charset::Utf8, "$'\\xf4\\x90\\x80\\x80'"},
      {"\xc3\xa9\xff", Charset::Utf8, "$'\xc3\xa9\\xff'"},
      // Latin-1 and -15: the bytes from 160 up are characters; 128 to 159
      // are C1 controls (0x9b a CSI).
      {"caf\xe9", Charset::Latin1, "'caf\xe9'"},
      {"\xc3\xa9", Charset::Latin9, "'\xc3\xa9'"},
      {"\x9b"
       "2J",
       Charset::Latin1, "$'\\x9b2J'"},
      {"\xc2\x9b", Charset::Latin1, "$'\xc2\\x9b'"},
      // Plain ASCII: nothing from 128 up.
      {"caf\xc3\xa9", Charset::Ascii, "$'caf\\xc3\\xa9'"},
  };
  for (const Case& c : cases) EXPECT_EQ(quoted(c.text, c.charset), c.quoted) << c.text;
}

TEST(Quoting, NoControlByteStandsRaw) {
  for (const Charset charset : {Charset::Ascii, Charset::Utf8, Charset::Latin1, Charset::Latin9}) {
    for (int first = 0; first < 256; ++first) {
      for (const int second : {0x41, 0x80, 0x9b, 0xa9, 0xc3}) {
        const std::string text{static_cast<char>(first), static_cast<char>(second)};
        const std::string out = quoted(text, charset);
        for (std::size_t i = 0; i < out.size(); ++i) {
          const auto b = static_cast<unsigned char>(out[i]);
          EXPECT_FALSE(b < 32 || b == 127) << first << " " << second;
          // A byte from 128 to 159 only inside a UTF-8 character, in UTF-8.
          if (b >= 128 && b < 160) {
            EXPECT_EQ(charset, Charset::Utf8) << first << " " << second;
            EXPECT_GT(i, 0U);
            EXPECT_GE(static_cast<unsigned char>(out[i - 1]), 0xc2) << first << " " << second;
          }
        }
      }
    }
  }
}

// The locale is asked for only where a byte from 128 up needs it.
Charset askedFor() {
  ADD_FAILURE() << "the locale was asked for";
  return Charset::Utf8;
}
Charset utf8() {
  return Charset::Utf8;
}

TEST(Quoting, TheLocaleOnlyWhereABytesFrom128UpNeedsIt) {
  EXPECT_EQ(quoted("\x1b"
                   "x",
                   askedFor),
            "$'\\ex'");
  EXPECT_EQ(quoted("caf\xc3\xa9", utf8), "'caf\xc3\xa9'");
  EXPECT_EQ(quoted("caf\xc3\xa9", CharsetGetter{nullptr}), "$'caf\\xc3\\xa9'");
}

}  // namespace
}  // namespace legwise

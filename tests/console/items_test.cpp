// The item grammars: numbers and texts as typed lines, and the list text.
#include "legwise/console/items.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace legwise {
namespace {

struct NumberCase {
  const char* line;
  ItemStatus status;
  float value;
};

TEST(NumberItem, AcceptedRefusedAndOverflowingLines) {
  const NumberCase cases[] = {
      {"", ItemStatus::Ok, 0},
      {"   ", ItemStatus::Ok, 0},
      {" 12 ", ItemStatus::Ok, 12},
      {"1 2", ItemStatus::Ok, 12},
      {"- 5", ItemStatus::Ok, -5},
      {"\t7\n", ItemStatus::Ok, 7},
      {"7.25", ItemStatus::Ok, 7.25F},
      {".5", ItemStatus::Ok, 0.5F},
      {"5.", ItemStatus::Ok, 5},
      {"1e3", ItemStatus::Ok, 1000},
      {"1D3", ItemStatus::Ok, 1000},
      {"1 e - 2", ItemStatus::Ok, 0.01F},
      {"1E", ItemStatus::Ok, 1},
      {"1E+", ItemStatus::Ok, 1},
      {"E5", ItemStatus::Ok, 0},
      {"+", ItemStatus::Ok, 0},
      {"-", ItemStatus::Ok, 0},
      {".", ItemStatus::Ok, 0},
      {"+12", ItemStatus::Ok, 12},
      {"-09", ItemStatus::Ok, -9},
      {"0.1", ItemStatus::Ok, 0.1F},
      {"1e-50", ItemStatus::Ok, 0},
      {"1e-40", ItemStatus::Ok, 1e-40F},  // subnormal, no message
      {"3.4028235e38", ItemStatus::Ok, 3.4028235e38F},
      {"12abc", ItemStatus::Refused, 0},
      {"12 abc", ItemStatus::Refused, 0},
      {"1,2", ItemStatus::Refused, 0},
      {"12,", ItemStatus::Refused, 0},
      {"1.2.3", ItemStatus::Refused, 0},
      {"..", ItemStatus::Refused, 0},
      {"+-5", ItemStatus::Refused, 0},
      {"5-", ItemStatus::Refused, 0},
      {"abc", ItemStatus::Refused, 0},
      {"1e5e", ItemStatus::Refused, 0},
      {"&H10", ItemStatus::Refused, 0},
      {"1e39", ItemStatus::Overflow, 0},
      {"-1e39", ItemStatus::Overflow, 0},
      {"3.41e38", ItemStatus::Overflow, 0},
      {"1e400", ItemStatus::Overflow, 0},
      {"1e99999999999999999999", ItemStatus::Overflow, 0},
  };
  for (const NumberCase& c : cases) {
    const NumberItem item = parseNumberLine(c.line);
    EXPECT_EQ(item.status, c.status) << '"' << c.line << '"';
    if (c.status == ItemStatus::Ok) {
      EXPECT_EQ(item.value, c.value) << '"' << c.line << '"';
    }
  }
  EXPECT_FALSE(std::signbit(parseNumberLine("-0").value));
  EXPECT_FALSE(std::signbit(parseNumberLine("-1e-60").value));
}

TEST(NumberItem, EighteenSignificantDigitsThenDoubleThenSingle) {
  // Digits past the 18th only place the point.
  EXPECT_EQ(parseNumberLine("1234567890123456789999").value, 1.23456789012345678e21F);
  EXPECT_EQ(parseNumberLine("0.000000000000000000123456789012345678999").value,
            1.23456789012345678e-19F);
  // 16777217 lies halfway between two floats. With 18 digits the tie is
  // exact and goes to even; the 19th digit would have tipped it up.
  EXPECT_EQ(parseNumberLine("16777217.0000000000009").value, 16777216.0F);
  // Rounding to double first loses an excess of 1e-9 (a double's step here
  // is 3.7e-9) but keeps 1e-8.
  EXPECT_EQ(parseNumberLine("16777217.000000001").value, 16777216.0F);
  EXPECT_EQ(parseNumberLine("16777217.00000001").value, 16777218.0F);
}

struct TextCase {
  const char* line;
  ItemStatus status;
  const char* value;
};

TEST(TextItem, QuotesCommasAndTrailingBlanks) {
  const TextCase cases[] = {
      {"", ItemStatus::Ok, ""},
      {"    ", ItemStatus::Ok, ""},
      {"  est  ", ItemStatus::Ok, "est"},
      {"\"a,b\"", ItemStatus::Ok, "a,b"},
      {"\" a b \"  ", ItemStatus::Ok, " a b "},
      {"\"ab", ItemStatus::Ok, "ab"},
      {"a\"b", ItemStatus::Ok, "a\"b"},
      {"x\t", ItemStatus::Ok, "x\t"},
      {"Yes please", ItemStatus::Ok, "Yes please"},
      // Around the shortcut for a line that is its own item.
      {"EST", ItemStatus::Ok, "EST"},
      {"!x#", ItemStatus::Ok, "!x#"},
      {"\xe9t\xe9", ItemStatus::Ok, "\xe9t\xe9"},
      {"\x01", ItemStatus::Ok, "\x01"},
      {"x ", ItemStatus::Ok, "x"},
      {"\tx", ItemStatus::Ok, "x"},
      {"x\"", ItemStatus::Ok, "x\""},
      {"a,b", ItemStatus::Refused, ""},
      {"a,", ItemStatus::Refused, ""},
      {"\"ab\"c", ItemStatus::Refused, ""},
      {",", ItemStatus::Refused, ""},
  };
  for (const TextCase& c : cases) {
    const TextItem item = parseTextLine(c.line);
    EXPECT_EQ(item.status, c.status) << '"' << c.line << '"';
    if (c.status == ItemStatus::Ok) {
      EXPECT_EQ(item.value, c.value) << '"' << c.line << '"';
    }
  }
}

TEST(ListItems, ReadInTurnPastTheirCommas) {
  const std::string_view list = " 1, +12 ,-09,-08,0";
  std::size_t pos = 0;
  EXPECT_EQ(nextListNumber(list, pos), 1);
  EXPECT_EQ(nextListNumber(list, pos), 12);
  EXPECT_EQ(nextListNumber(list, pos), -9);
  EXPECT_EQ(nextListNumber(list, pos), -8);
  EXPECT_EQ(nextListNumber(list, pos), 0);
  EXPECT_EQ(pos, list.size());
}

// parseNumberLine reads a line of one to nine digits by a shortcut; it must
// give what the general reader gives, bit for bit, around every edge of it.
TEST(NumberItem, DigitLineShortcutAgreesWithTheGeneralReader) {
  std::vector<std::string> lines = {"0",        "00",       "000000000", "7",
                                    "09",       "12",       "999999999", "100000000",
                                    "16777217", "16777219", "33554435"};
  std::uint32_t x = 2026;
  for (int i = 0; i < 20000; ++i) {
    x = x * 1664525U + 1013904223U;
    std::string line = std::to_string(x % 1000000000U);
    if (i % 3 == 0) line.insert(0, static_cast<std::size_t>(x >> 29), '0');  // leading zeros
    lines.push_back(line.substr(0, 9));
  }
  for (const std::string& line : lines) {
    std::size_t pos = 0;
    const NumberItem general = scanNumber(line, pos);
    ASSERT_EQ(pos, line.size()) << line;
    const NumberItem fast = parseNumberLine(line);
    ASSERT_EQ(fast.status, general.status) << line;
    ASSERT_EQ(std::bit_cast<std::uint32_t>(fast.value), std::bit_cast<std::uint32_t>(general.value))
        << line;
  }
}

}  // namespace
}  // namespace legwise

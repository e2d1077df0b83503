// The number display format: the table of written values, and a sweep over
// binary32 values checked against glibc's exact decimal expansion.
#include "legwise/console/number_format.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "legwise/console/console.hpp"
#include "support/support.hpp"

namespace legwise {
namespace {

struct Row {
  float value;
  const char* written;  // with the trailing blank
};

TEST(NumberFormat, WrittenValues) {
  const Row rows[] = {
      {0.0F, " 0 "},
      {-0.0F, " 0 "},
      {5.0F, " 5 "},
      {12.0F, " 12 "},
      {24.0F, " 24 "},
      {-5.0F, "-5 "},
      {630.0F, " 630 "},
      {630.5F, " 630.5 "},
      {1440.0F, " 1440 "},
      {-1440.0F, "-1440 "},
      {0.5F, " .5 "},
      {-0.5F, "-.5 "},
      {7.25F, " 7.25 "},
      {7.5F, " 7.5 "},
      {0.1F, " .1 "},
      {2.0F / 3.0F, " .6666667 "},
      {1234567.0F, " 1234567 "},
      {1234567.5F, " 1234568 "},
      {123456.75F, " 123456.8 "},
      {12345678.0F, " 1.234568E+07 "},
      {10000000.0F, " 1E+07 "},
      {9999999.0F, " 9999999 "},
      {0.0000001F, " .0000001 "},
      {0.0000015F, " .0000015 "},
      {0.00000012F, " 1.2E-07 "},
      {0.00000001F, " 1E-08 "},
      {0.0123456F, " .0123456 "},
      {0.01234567F, " 1.234567E-02 "},
      {3.4E+38F, " 3.4E+38 "},
      {-3.4028235E+38F, "-3.402823E+38 "},
      {1.0E-45F, " 1.401298E-45 "},  // the smallest subnormal
      {0.01F, " .01 "},              // exactly .0099999997...: the carry runs through 9999999
      {1.0E-6F, " .000001 "},
      {1.0F / 3.0F * 100.0F, " 33.33334 "},
  };
  for (const Row& r : rows) {
    ScriptedKeys keys;
    Console con(keys);
    con.moveCursor(1, 1);
    con.writeNumber(r.value, ItemEnding::Stay);
    EXPECT_EQ(con.screen().text(1).substr(0, std::string(r.written).size()), r.written)
        << "value " << r.value;
    EXPECT_EQ(formatNumber(r.value) + ' ', r.written);
  }
}

// A number on the screen is its text and the blank after it, wherever it
// lands: the whole numbers below 10^4 are written as a word, the others as
// text, and both must leave every other cell (here in other colours) as it
// was, and the cursor where the text's would be; near the row's end the
// line-fit rule moves either to the next row.
TEST(NumberFormat, WrittenAsTheirTextAnywhereOnTheRow) {
  std::vector<float> values;
  for (int v = -10001; v <= 10001; ++v) values.push_back(static_cast<float>(v));
  for (float v : {-0.0F, 0.5F, -2.5F, 9999.5F, 99999.0F, 1.0E7F, 3.0E9F, 1.0E-8F})
    values.push_back(v);
  const std::string others(80, '#');
  for (const int row : {3, 25}) {
    for (const int column : {1, 2, 40, 72, 73, 74, 75, 76, 77, 78, 79, 80}) {
      for (const float value : values) {
        ScriptedKeys keys;
        Console asNumber(keys);
        Console asText(keys);
        for (Console* con : {&asNumber, &asText}) {
          con->setColours(14, 1, 0);
          for (int filled : {3, 4, 24, 25}) con->writeTextAt(filled, 1, others, ItemEnding::Stay);
          con->setColours(10, 1, 0);
          con->moveCursor(row, column);
        }
        asNumber.writeNumber(value, ItemEnding::Stay);
        asText.writeText(formatNumber(value) + ' ', ItemEnding::Stay);
        ASSERT_EQ(asNumber.screen(), asText.screen())
            << "value " << value << " at " << row << ", " << column;
      }
    }
  }
}

// The significant digits and the power of ten of the last one, read back
// from the formatted text.
void readBack(const std::string& text, std::string& digits, int& lastPower) {
  std::string mantissa = text.substr(1);
  int exponent = 0;
  if (const auto e = mantissa.find('E'); e != std::string::npos) {
    exponent = std::stoi(mantissa.substr(e + 1));
    mantissa.resize(e);
  }
  const auto point = mantissa.find('.');
  const int before = static_cast<int>(point == std::string::npos ? mantissa.size() : point);
  digits.clear();
  for (char c : mantissa) {
    if (c != '.') digits += c;
  }
  lastPower = exponent + before - static_cast<int>(digits.size());
  while (digits.size() > 1 && digits[0] == '0') digits.erase(0, 1);
  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
    ++lastPower;
  }
}

// The oracle: glibc prints a double's exact expansion when asked for enough
// digits; the float converts to double exactly. Seven digits, the eighth
// rounding half up, trailing zeros dropped.
void oracle(float f, std::string& digits, int& lastPower) {
  char buf[256];
  std::snprintf(buf, sizeof buf, "%.150e", static_cast<double>(std::fabs(f)));
  std::string all;
  for (const char* p = buf; *p != 'e'; ++p) {
    if (*p != '.') all += *p;
  }
  const int exponent = std::atoi(std::strchr(buf, 'e') + 1);
  long long seven = std::stoll(all.substr(0, 7));
  if (all[7] >= '5') ++seven;
  lastPower = exponent - 6;
  if (seven == 10000000) {
    seven = 1000000;
    ++lastPower;
  }
  while (seven % 10 == 0) {
    seven /= 10;
    ++lastPower;
  }
  digits = std::to_string(seven);
}

TEST(NumberFormat, SweepMatchesExactDecimalExpansion) {
  std::mt19937 rng(20261222);
  std::uniform_int_distribution<std::uint32_t> bits;
  for (int i = 0; i < 200000; ++i) {
    std::uint32_t b = bits(rng);
    if (i % 4 == 0) b = static_cast<std::uint32_t>(i / 4) * 97 + 0x3F800000;  // around 1..
    const float f = std::bit_cast<float>(b);
    if (!std::isfinite(f) || f == 0.0F) continue;
    const std::string text = formatNumber(f);
    ASSERT_EQ(text[0], f < 0 ? '-' : ' ') << text;
    char buf[kMaxNumberText];
    ASSERT_EQ(std::string(buf, formatNumber(f, buf)), text);
    std::string got, want;
    int gotPower = 0, wantPower = 0;
    readBack(text, got, gotPower);
    oracle(f, want, wantPower);
    ASSERT_EQ(got, want) << text << " for bits " << b;
    ASSERT_EQ(gotPower, wantPower) << text << " for bits " << b;
    // Plain form exactly when at most seven places before the point and the
    // last digit at most seven places after it.
    const int places = static_cast<int>(want.size()) + wantPower;
    ASSERT_EQ(text.find('E') != std::string::npos, places > 7 || wantPower < -7) << text;
  }
}

// The buffer form takes a shortcut for whole numbers; it must agree with the
// exact road everywhere around the shortcut's edges.
TEST(NumberFormat, WholeNumbersAgreeWithTheExactRoad) {
  std::vector<float> values;
  for (int i = -3000; i <= 3000; ++i) values.push_back(static_cast<float>(i));
  for (int p = 10; p <= 10000000; p *= 10) {  // where the count of digits changes
    for (int d : {-1, 0, 1}) values.push_back(static_cast<float>(p + d));
  }
  for (float f : {9999998.0F, 9999999.0F, 10000000.0F, 10000001.0F, 16777216.0F, -9999999.0F,
                  -10000000.0F, 0.5F, -0.0F, 1e-45F}) {
    values.push_back(f);
  }
  for (float f : {2.5F, -0.25F, 1.0e9F, -3.0e-20F}) values.push_back(f);
  for (float f : values) {
    char buf[kMaxNumberText];
    const std::string exact = formatNumber(f);
    EXPECT_EQ(std::string(buf, formatNumber(f, buf)), exact) << f;
    // The results stream's form: the sign position's blank left out.
    EXPECT_EQ(std::string(buf, formatNumberTrimmed(f, buf)),
              exact[0] == ' ' ? exact.substr(1) : exact)
        << f;
  }
}

}  // namespace
}  // namespace legwise

// Item grammars for typed lines and for list texts. Inside a number, blanks,
// tabs, line feeds and carriage returns are skipped as if absent; only the
// first 18 significant digits count, the rest only place the point. The value
// is found in extended precision (correctly rounded by strtold), then rounded
// to double and to single precision.
#include "legwise/console/items.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace legwise {

namespace {

constexpr std::size_t kSignificant = 18;
constexpr long kExponentClamp = 100000;  // far past any float, well inside long

bool isSeparator(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

void skipSeparators(std::string_view s, std::size_t& pos) {
  while (pos < s.size() && isSeparator(s[pos])) ++pos;
}

// The next character of a number, skipping what a number ignores; 0 at the end.
char peekInNumber(std::string_view s, std::size_t& pos) {
  while (pos < s.size() && (isSeparator(s[pos]) || s[pos] == '\r')) ++pos;
  return pos < s.size() ? s[pos] : '\0';
}

}  // namespace

NumberItem scanNumber(std::string_view s, std::size_t& pos) {
  skipSeparators(s, pos);
  bool negative = false;
  char c = peekInNumber(s, pos);
  if (c == '+' || c == '-') {
    negative = c == '-';
    ++pos;
  }

  char significant[kSignificant];
  std::size_t count = 0;  // significant digits kept
  long scale = 0;         // power of ten of the last significant digit kept
  bool point = false;
  for (c = peekInNumber(s, pos); c != '\0'; c = peekInNumber(s, pos)) {
    if (isDigit(c)) {
      if (count == 0 && c == '0') {
        if (point) --scale;
      } else if (count < kSignificant) {
        significant[count++] = c;
        if (point) --scale;
      } else if (!point) {
        ++scale;
      }
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
    ++pos;
  }

  long exponent = 0;
  if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
    ++pos;
    bool negativeExponent = false;
    c = peekInNumber(s, pos);
    if (c == '+' || c == '-') {
      negativeExponent = c == '-';
      ++pos;
    }
    for (c = peekInNumber(s, pos); isDigit(c); c = peekInNumber(s, pos)) {
      if (exponent < kExponentClamp) exponent = exponent * 10 + (c - '0');
      ++pos;
    }
    if (negativeExponent) exponent = -exponent;
  }

  NumberItem item;
  if (count == 0) return item;  // +0, whatever the sign
  const long power = scale + exponent;
  float single = 0.0F;
  if (count <= 9 && power >= 0 && power <= 6) {
    // Below 10^15 the value is an integer that double holds exactly, so only
    // the final rounding to single precision is left, as on the long road.
    double whole = 0.0;
    for (std::size_t i = 0; i < count; ++i) whole = whole * 10.0 + (significant[i] - '0');
    for (long k = 0; k < power; ++k) whole *= 10.0;
    single = static_cast<float>(whole);
  } else {
    const std::string decimal = std::string(significant, count) + 'e' + std::to_string(power);
    const long double extended = std::strtold(decimal.c_str(), nullptr);
    single = static_cast<float>(static_cast<double>(extended));
  }
  if (std::isinf(single)) {
    item.status = ItemStatus::Overflow;
    return item;
  }
  item.value = negative ? -single : single;
  if (item.value == 0.0F) item.value = 0.0F;  // -0 reads as +0
  return item;
}

namespace {

// The long road of a line that is more than its digits.
[[gnu::noinline]] NumberItem scanNumberLine(std::string_view line) {
  std::size_t pos = 0;
  NumberItem item = scanNumber(line, pos);
  if (item.status != ItemStatus::Ok) return item;
  skipSeparators(line, pos);
  if (pos != line.size()) item.status = ItemStatus::Refused;
  return item;
}

[[gnu::noinline]] TextItem scanTextLine(std::string_view line) {
  std::size_t pos = 0;
  skipSeparators(line, pos);
  TextItem item;
  // Lines are short: plain loops, not a library search per item.
  if (pos < line.size() && line[pos] == '"') {
    std::size_t close = pos + 1;
    while (close < line.size() && line[close] != '"') ++close;
    if (close == line.size()) {
      item.value = line.substr(pos + 1);
      pos = line.size();
    } else {
      item.value = line.substr(pos + 1, close - pos - 1);
      pos = close + 1;
    }
  } else {
    std::size_t end = pos;
    while (end < line.size() && line[end] != ',') ++end;
    std::size_t last = end;
    while (last > pos && line[last - 1] == ' ') --last;
    item.value = line.substr(pos, last - pos);
    pos = end;
  }
  skipSeparators(line, pos);
  if (pos != line.size()) item.status = ItemStatus::Refused;
  return item;
}

}  // namespace

// Any number line but one or two digits: up to nine digits, what is
// nearly always typed otherwise, is its integer, exact in double, then
// rounded to single as on the long road.
NumberItem detail::numberLineApart(std::string_view line) {
  if (!line.empty() && line.size() <= 9) {
    std::uint32_t whole = 0;
    std::size_t i = 0;
    while (i < line.size() && isDigit(line[i]))
      whole = whole * 10 + static_cast<std::uint32_t>(line[i++] - '0');
    if (i == line.size())
      return NumberItem{ItemStatus::Ok, static_cast<float>(static_cast<double>(whole))};
  }
  return scanNumberLine(line);
}

// Any text line but a short word: a line with no byte that is not in a
// word is its own item.
TextItem detail::textLineApart(std::string_view line) {
  for (const char c : line) {
    if (kNotInAWord[static_cast<unsigned char>(c)]) return scanTextLine(line);
  }
  return TextItem{ItemStatus::Ok, line};
}

float nextListNumber(std::string_view listText, std::size_t& position) {
  const NumberItem item = scanNumber(listText, position);
  skipSeparators(listText, position);
  if (position < listText.size() && listText[position] == ',') ++position;
  return item.value;
}

}  // namespace legwise

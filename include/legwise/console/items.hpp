// Reading one item from a typed line or from a list text: the number item
// grammar (blanks inside a number skipped, E and D exponents, 18 significant
// digits, extended then double then single precision) and the text item
// grammar (quotes, commas, trailing blanks).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "legwise/screen/always_inline.hpp"
#include "legwise/screen/short_text.hpp"

namespace legwise {

enum class ItemStatus { Ok, Refused, Overflow };

struct NumberItem {
  ItemStatus status = ItemStatus::Ok;
  float value = 0.0F;
};

// The text is a part of the line it was read from.
struct TextItem {
  ItemStatus status = ItemStatus::Ok;
  std::string_view value;
};

// Reads a number item beginning at pos and moves pos past it. Never refuses;
// status is Overflow when the value is beyond single precision.
NumberItem scanNumber(std::string_view s, std::size_t& pos);

namespace detail {
// The lines that parseNumberLine and parseTextLine do not take inline.
NumberItem numberLineApart(std::string_view line);
TextItem textLineApart(std::string_view line);
}  // namespace detail

// A whole typed line holding exactly one item, or refused. Inline, for
// the lines nearly always typed: one or two digits, a word of one to three
// letters with no blank, quote or comma.
LEGWISE_ALWAYS_INLINE inline NumberItem parseNumberLine(std::string_view line) {
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  if ((line.size() == 1 || line.size() == 2) && isDigit(line.front()) && isDigit(line.back()))
      [[likely]] {
    const int first = line.front() - '0';
    const int whole = line.size() == 1 ? first : first * 10 + (line.back() - '0');
    // Exact in double, then rounded to single as on the long road.
    return NumberItem{ItemStatus::Ok, static_cast<float>(static_cast<double>(whole))};
  }
  return detail::numberLineApart(line);
}
namespace detail {
// The bytes that end a word or begin more than one: blanks, tabs, line
// feeds and every control byte, the quote and the comma. A table, one load
// a byte.
inline constexpr auto kNotInAWord = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c <= '"'; ++c) table[static_cast<std::size_t>(c)] = true;
  table[','] = true;
  return table;
}();
}  // namespace detail

LEGWISE_ALWAYS_INLINE inline TextItem parseTextLine(std::string_view line) {
  if (!isShortText(line.size())) return detail::textLineApart(line);
  for (const char c : line) {
    if (detail::kNotInAWord[static_cast<unsigned char>(c)]) return detail::textLineApart(line);
  }
  return TextItem{ItemStatus::Ok, line};
}

// The number item at position in a list text; moves position past the item
// and the comma after it.
float nextListNumber(std::string_view listText, std::size_t& position);

}  // namespace legwise

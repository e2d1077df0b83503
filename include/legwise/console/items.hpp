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

// A whole typed line holding exactly one item, or refused. Inline, the
// lines nearly always typed, each a short text (see short_text.hpp): one
// or two digits, a word with no blank, quote or comma.
LEGWISE_ALWAYS_INLINE inline NumberItem parseNumberLine(std::string_view line) {
  if (line.size() - 1 < 2) [[likely]] {
    const auto first = static_cast<unsigned>(static_cast<unsigned char>(line[0])) - '0';
    const auto last =
        static_cast<unsigned>(static_cast<unsigned char>(line[line.size() - 1])) - '0';
    if (first <= 9 && last <= 9) [[likely]] {
      // Exact in double, then rounded to single as on the long road.
      const unsigned whole = line.size() == 1 ? first : first * 10 + last;
      return NumberItem{ItemStatus::Ok, static_cast<float>(static_cast<double>(whole))};
    }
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
  const auto notInAWord = [](char c) { return detail::kNotInAWord[static_cast<unsigned char>(c)]; };
  if (isShortText(line.size()) && !anyInShortText(line, notInAWord)) [[likely]]
    return TextItem{ItemStatus::Ok, line};
  return detail::textLineApart(line);
}

// The number item at position in a list text; moves position past the item
// and the comma after it.
float nextListNumber(std::string_view listText, std::size_t& position);

}  // namespace legwise

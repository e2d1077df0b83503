// Reading one item from a typed line or from a list text: the number item
// grammar (blanks inside a number skipped, E and D exponents, 18 significant
// digits, extended then double then single precision) and the text item
// grammar (quotes, commas, trailing blanks).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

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

// A whole typed line holding exactly one item, or refused.
NumberItem parseNumberLine(std::string_view line);
TextItem parseTextLine(std::string_view line);

// The number item at position in a list text; moves position past the item
// and the comma after it.
float nextListNumber(std::string_view listText, std::size_t& position);

}  // namespace legwise

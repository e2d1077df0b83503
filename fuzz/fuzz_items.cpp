// Fuzzes the item grammars. A number read without a refusal is finite and
// never -0; a text item is never longer than its line; a list of numbers is
// always read to its end.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "legwise/console/items.hpp"
#include "legwise/console/number_format.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const legwise::NumberItem number = legwise::parseNumberLine(line);
  if (number.status == legwise::ItemStatus::Ok) {
    if (!std::isfinite(number.value)) std::abort();
    if (number.value == 0.0F && std::signbit(number.value)) std::abort();
    const std::string text = legwise::formatNumber(number.value);
    if (text.size() < 2 || text.size() > 13) std::abort();
  }
  const legwise::TextItem text = legwise::parseTextLine(line);
  if (text.value.size() > line.size()) std::abort();
  std::size_t pos = 0;
  for (int guard = 0; pos < line.size(); ++guard) {
    const std::size_t before = pos;
    legwise::nextListNumber(line, pos);
    if (pos > line.size()) std::abort();
    if (pos == before) break;  // an item that is not a number stops the list
    if (guard > static_cast<int>(line.size())) std::abort();
  }
  return 0;
}

// The zone table and resolver. The table is filled from its list text at
// start-up; a typed zone must equal one of the 49 accepted texts byte for
// byte (upper case and its lower-case twin are both listed), found in a table
// that takes one probe.
#include "legwise/calculator/zones.hpp"

#include <array>
#include <cstdint>
#include <string_view>

#include "legwise/console/items.hpp"

namespace legwise {

const std::string_view kZoneListText =
    " 1,2,3,4,5,6,7,8,9,10,11,+12,-12,-11,-10,-09,-08,-7,-6,-5,-4,-3,-2,-1,0";

namespace {

struct AcceptedZone {
  std::string_view text;
  int slot;
};

constexpr std::array<AcceptedZone, 49> kAcceptedZoneTexts = {{
    {"EDT", 4},  {"edt", 4},  {"EST", 5}, {"est", 5},  {"CDT", 5},  {"cdt", 5},  {"CST", 6},
    {"cst", 6},  {"MDT", 6},  {"mdt", 6}, {"MST", 7},  {"mst", 7},  {"PDT", 7},  {"pdt", 7},
    {"PST", 8},  {"pst", 8},  {"ADT", 3}, {"adt", 3},  {"AST", 4},  {"ast", 4},  {"HST", 10},
    {"hst", 10}, {"+1", 1},   {"+2", 2},  {"+3", 3},   {"+4", 4},   {"+5", 5},   {"+6", 6},
    {"+7", 7},   {"+8", 8},   {"+9", 9},  {"+10", 10}, {"+11", 11}, {"+12", 12}, {"-12", 13},
    {"-11", 14}, {"-10", 15}, {"-9", 16}, {"-8", 17},  {"-7", 18},  {"-6", 19},  {"-5", 20},
    {"-4", 21},  {"-3", 22},  {"-2", 23}, {"-1", 24},  {"0", 25},   {"+0", 25},  {"-0", 25},
}};

// A text of one to three bytes as one word, its length in the top byte, so
// that each comparison with an accepted text is a single one. Its first,
// middle and last byte (overlapping where it is shorter) are the whole
// text for its length, and need no loop.
constexpr std::uint32_t packZoneText(std::string_view text) {
  const std::size_t n = text.size();
  const auto byte = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(text[i]));
  };
  return static_cast<std::uint32_t>(n) << 24 | byte(0) | byte(n / 2) << 8 | byte(n - 1) << 16;
}

// A perfect hash of the 49 accepted texts: one multiplication spreads the
// packed texts over 128 places, each in a place of its own (checked below by
// static_assert), so a look-up is one probe and one comparison, not a
// search of the list.
constexpr std::uint64_t kSpread = 0x9b810e766ec9d287U;
constexpr int kPlaceBits = 7;

constexpr std::size_t placeOf(std::uint32_t packed) {
  return static_cast<std::size_t>((packed * kSpread) >> (64 - kPlaceBits));
}

struct ZonePlaces {
  std::array<std::uint32_t, 1U << kPlaceBits> text{};  // packed; 0 where none
  std::array<int, 1U << kPlaceBits> slot{};
  bool apart = true;  // one text to a place, every text of one to three bytes
};

constexpr ZonePlaces kZonePlaces = [] {
  ZonePlaces places;
  for (const auto& z : kAcceptedZoneTexts) {
    const std::uint32_t packed = packZoneText(z.text);
    const std::size_t p = placeOf(packed);
    if (places.text[p] != 0 || z.text.empty() || z.text.size() > 3) places.apart = false;
    places.text[p] = packed;
    places.slot[p] = z.slot;
  }
  return places;
}();
static_assert(kZonePlaces.apart, "two zone texts share a place: choose another kSpread");

}  // namespace

void fillZoneTable(ZoneTable& table) {
  std::size_t position = 0;
  for (int slot = 1; slot <= 25; ++slot) table[slot] = nextListNumber(kZoneListText, position);
}

int zoneSlot(std::string_view zoneText) {
  if (zoneText.empty() || zoneText.size() > 3) return 0;
  const std::uint32_t key = packZoneText(zoneText);
  const std::size_t p = placeOf(key);
  return kZonePlaces.text[p] == key ? kZonePlaces.slot[p] : 0;
}

namespace {
// How long "Bad Input" stands, for someone at the keyboard to read it,
// before the form starts afresh.
constexpr int kBadInputHoldMs = 500;

// Apart, so that a zone that is found costs no frame for the message.
[[gnu::noinline, gnu::cold]] CycleStep refuseZone(Console& con) {
  con.writeText("Bad Input", ItemEnding::NewLine);
  con.holdFrame(kBadInputHoldMs);
  return CycleStep::Restart;
}
}  // namespace

CycleStep resolveZone(Console& con, CycleState& state, std::string_view zoneText) {
  const int slot = zoneSlot(zoneText);
  if (slot == 0) [[unlikely]]
    return refuseZone(con);
  state.grx = state.hour24 + state.zones[slot];
  state.adj = state.zones[slot];
  return CycleStep::Continue;
}

}  // namespace legwise

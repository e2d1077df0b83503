// The code page 437 glyph table: 0 shows as a blank, 1 to 31 and 127 as the
// PC's symbols, 128 to 255 as the PC's letters, lines and blocks.
#include "legwise/screen/cp437.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "legwise/screen/screen.hpp"

namespace legwise {

namespace {

// Indexed by the code itself. Entry 0 is a space, so a zero cell gives visible blank output
// instead of a NUL byte.
constexpr std::array<char32_t, 32> kLow = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

// Indexed by code - 128, so the order of the entries is the mapping: code 196 reads entry 68,
// 0x2500, the horizontal line.
constexpr std::array<char32_t, 128> kHigh = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// Unicode of the codes 128 to 255, sorted for lookup.
const std::array<std::pair<char32_t, std::uint8_t>, 128>& sortedHigh() {
  // Built on the first call and kept for the life of the process; later calls only search it.
  static const auto table = [] {
    std::array<std::pair<char32_t, std::uint8_t>, 128> t{};
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
      t[i] = {kHigh[i], static_cast<std::uint8_t>(128 + i)};
    }
    std::sort(t.begin(), t.end());
    return t;
  }();
  return table;
}

}  // namespace

// Total over all 256 codes. 127 has to be tested before the ASCII range, or it would come out as
// the DEL control character.
char32_t cp437ToUnicode(std::uint8_t code) {
  if (code < 32) return kLow[code];
  if (code == 127) return 0x2302;
  if (code < 128) return code;
  return kHigh[code - 128];
}

// Inverts only printable ASCII and the upper half. The symbols of codes 1 to 31 and 127 give -1,
// as does any other character without a code: 0x00E9 gives 130, 0x263A gives -1.
int unicodeToCp437(char32_t c) {
  if (c >= 32 && c < 127) return static_cast<int>(c);
  const auto& t = sortedHigh();
  // Pairs order by character first, and the 0 is below every stored code, so the search lands on
  // the entry for c itself if there is one.
  const auto it = std::lower_bound(t.begin(), t.end(), std::pair<char32_t, std::uint8_t>{c, 0});
  if (it != t.end() && it->first == c) return it->second;
  return -1;
}

// The lead byte carries the top bits and each following byte six more: 0x2500 becomes E2 94 80.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

char32_t singleByteCharacter(std::uint8_t byte, Charset charset) {
  if (charset == Charset::Latin9) {
    // Where ISO 8859-15 differs from Latin-1.
    switch (byte) {
      case 0xA4:
        return 0x20AC;
      case 0xA6:
        return 0x0160;
      case 0xA8:
        return 0x0161;
      case 0xB4:
        return 0x017D;
      case 0xB8:
        return 0x017E;
      case 0xBC:
        return 0x0152;
      case 0xBD:
        return 0x0153;
      case 0xBE:
        return 0x0178;
      default:
        break;
    }
  }
  // Latin-1 bytes equal their Unicode values, so only the eight differences above need a case.
  return byte;
}

void appendGlyph(std::string& out, std::uint8_t code, Charset charset) {
  if (charset == Charset::Utf8) {
    appendUtf8(out, cp437ToUnicode(code));
    return;
  }
  if (code >= 32 && code < 127) {
    out += static_cast<char>(code);
    return;
  }
  if (charset != Charset::Ascii) {
    // The printable half of the set (128 to 159 are control codes there).
    const char32_t c = cp437ToUnicode(code);
    // Searches the set backwards through singleByteCharacter, so the two cannot disagree. Code
    // 171, the half sign, is found at 0xBD in Latin-1 but nowhere in Latin-9, and falls through to
    // '?'. The counter is wider than a byte, since a byte could never pass 0xFF to end the loop.
    for (unsigned b = 0xA0; b <= 0xFF; ++b) {
      if (singleByteCharacter(static_cast<std::uint8_t>(b), charset) == c) {
        out += static_cast<char>(b);
        return;
      }
    }
  }
  // Code 0 maps to a plain space, below the range searched, so it gets its blank here for every
  // single-byte set; 255 gets here only for ASCII, as the others hold it at 0xA0.
  out += (code == 0 || code == 255) ? ' ' : '?';
}

std::string screenText(const Screen& screen) {
  std::string out;
  out.reserve(static_cast<std::size_t>(kRows) * (kColumns + 1));
  for (int r = 1; r <= kRows; ++r) {
    const Row& row = screen.row(r);
    // Only code 32 is trimmed from the end; 0 and 255 look blank but are kept. An empty row still
    // gives its newline.
    std::size_t end = kColumns;
    while (end > 0 && row[end - 1].ch == ' ') --end;
    // Nearly every cell's glyph is itself: such a stretch of the row is
    // appended at once.
    std::size_t c = 0;
    while (c < end) {
      char plain[kColumns];
      std::size_t n = 0;
      while (c < end && row[c].ch >= 32 && row[c].ch < 127)
        plain[n++] = static_cast<char>(row[c++].ch);
      out.append(plain, n);
      // The run stopped either at the end of the row or at a cell needing translation; taking that
      // one cell here is what moves the outer loop on.
      if (c < end) appendGlyph(out, row[c++].ch, Charset::Utf8);
    }
    out += '\n';
  }
  return out;
}

}  // namespace legwise

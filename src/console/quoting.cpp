// Quoting for messages; see the header.
#include "legwise/console/quoting.hpp"

#include <cstddef>
#include <cstdint>

namespace legwise {

namespace {

// The length of the printable UTF-8 character at `i`, 0 where the bytes
// there are none (a stray or missing continuation, an overlong form, a
// surrogate, beyond U+10FFFF, or a C1 control).
std::size_t printableUtf8(std::string_view text, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
  const std::uint8_t lead = b(i);
  std::size_t length = 0;
  char32_t c = 0;
  // A two-byte lead starts at C2, since C0 and C1 could only spell values below 0x80; so the
  // overlong test further down needs no case for length 2.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    c = lead & 0x1FU;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    c = lead & 0x0FU;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    c = lead & 0x07U;
  } else {
    return 0;
  }
  // Checked before the loop, which would otherwise read past the end for a character cut short.
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((b(i + k) & 0xC0U) != 0x80U) return 0;
    // Each continuation adds six bits: C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
    c = (c << 6U) | (b(i + k) & 0x3FU);
  }
  const bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
  const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
  if (overlong || surrogate || c > 0x10FFFF || c <= 0x9F) return 0;
  return length;
}

// How many bytes at `i` stand as themselves (0: the byte is escaped).
std::size_t asItself(std::string_view text, std::size_t i, Charset charset) {
  const auto byte = static_cast<std::uint8_t>(text[i]);
  if (byte >= 32 && byte < 127) return 1;
  if (byte < 128) return 0;
  switch (charset) {
    case Charset::Utf8:
      return printableUtf8(text, i);
    case Charset::Latin1:
    case Charset::Latin9:
      // 128 to 159 are control codes in both sets, so they are escaped.
      return byte >= 160 ? 1 : 0;
    case Charset::Ascii:
      break;
  }
  return 0;
}

bool hasHighByte(std::string_view text) {
  for (const char c : text) {
    if (static_cast<std::uint8_t>(c) >= 128) return true;
  }
  return false;
}

void appendEscaped(std::string& out, std::uint8_t byte) {
  switch (byte) {
    case 7:
      out += "\\a";
      return;
    case 8:
      out += "\\b";
      return;
    case 9:
      out += "\\t";
      return;
    case 10:
      out += "\\n";
      return;
    case 11:
      out += "\\v";
      return;
    case 12:
      out += "\\f";
      return;
    case 13:
      out += "\\r";
      return;
    case 27:
      out += "\\e";
      return;
    default:
      break;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[byte >> 4U];
  out += kHex[byte & 0x0FU];
}

}  // namespace

// The first pass stops at a single quote or a byte that needs escaping. Without one, the text goes
// between plain quotes, where a backslash stays single; otherwise the second pass builds the
// $'...' form, in which quotes and backslashes each take a backslash.
std::string quoted(std::string_view text, Charset charset) {
  bool plain = true;
  for (std::size_t i = 0; i < text.size() && plain;) {
    const std::size_t n = asItself(text, i, charset);
    plain = n > 0 && text[i] != '\'';
    i += n;
  }
  if (plain) return "'" + std::string(text) + "'";
  std::string out = "$'";
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = asItself(text, i, charset);
    if (n == 0) {
      // One byte is escaped and the next tried afresh, so E2 41 in UTF-8 gives \xe2 and then A.
      appendEscaped(out, static_cast<std::uint8_t>(text[i]));
      ++i;
      continue;
    }
    if (text[i] == '\'' || text[i] == '\\') out += '\\';
    out.append(text.substr(i, n));
    i += n;
  }
  return out + "'";
}

// The getter is called only when a byte of 128 or more is present; below that, asItself never
// looks at the charset. A null getter means Ascii, with the high bytes escaped.
std::string quoted(std::string_view text, CharsetGetter charset) {
  return quoted(text, hasHighByte(text) && charset != nullptr ? charset() : Charset::Ascii);
}

}  // namespace legwise

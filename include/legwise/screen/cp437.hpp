// Code page 437, the console's character set, to and from Unicode. Every one
// of the 256 codes has a glyph, 1 to 31 and 127 included, so no cell ever
// sends a control byte to a terminal.
#pragma once

#include <cstdint>
#include <string>

namespace legwise {

char32_t cp437ToUnicode(std::uint8_t code);
// The code for a character typed as Unicode, or -1 when code page 437 has none.
int unicodeToCp437(char32_t c);
void appendUtf8(std::string& out, char32_t c);
// What a cell shows: its UTF-8 glyph, or in a plain ASCII locale the byte
// itself for 32 to 126 and a stand-in for the rest.
void appendGlyph(std::string& out, std::uint8_t code, bool utf8);

class Screen;
// The 25 rows as UTF-8 text without trailing blanks, each ending in a newline.
std::string screenText(const Screen& screen);

}  // namespace legwise

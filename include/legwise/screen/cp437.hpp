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

// How a terminal's characters are encoded, as its locale says: UTF-8, one
// of the single-byte Latin sets, or plain ASCII (any other set).
enum class Charset : std::uint8_t { Ascii, Utf8, Latin1, Latin9 };
// The character of a byte from 128 up in a single-byte set; in plain ASCII,
// as Latin-1 (what a byte from 128 up most likely meant).
char32_t singleByteCharacter(std::uint8_t byte, Charset charset);
// What a cell shows: its glyph in the charset, else (and in plain ASCII)
// the byte itself for 32 to 126 and a stand-in for the rest.
void appendGlyph(std::string& out, std::uint8_t code, Charset charset);

class Screen;
// The 25 rows as UTF-8 text without trailing blanks, each ending in a newline.
std::string screenText(const Screen& screen);

}  // namespace legwise

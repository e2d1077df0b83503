// Renders the program's last screen as SVG: keys are read from stdin as the
// program reads a file, the cycle runs headless, and every cell is drawn in
// its PC colours with its code page 437 glyph.
//   usage: legwise2-svg < keys > screen.svg
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

#include "legwise/calculator/control.hpp"
#include "legwise/calculator/duration.hpp"
#include "legwise/calculator/entry.hpp"
#include "legwise/calculator/zones.hpp"
#include "legwise/console/key_file.hpp"
#include "legwise/screen/cp437.hpp"
#include "legwise/vt/capabilities.hpp"
#include "legwise/vt/renderer.hpp"
#include "support/headless.hpp"

namespace {

// The 16 colours of the PC text modes.
const char* const kPalette[16] = {"#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa",
                                  "#aa5500", "#aaaaaa", "#555555", "#5555ff", "#55ff55", "#55ffff",
                                  "#ff5555", "#ff55ff", "#ffff55", "#ffffff"};
constexpr int kCellWidth = 9;
constexpr int kCellHeight = 16;

void appendEscaped(std::string& out, std::uint8_t code) {
  switch (code) {
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '&':
      out += "&amp;";
      break;
    default:
      legwise::appendGlyph(out, code, legwise::Charset::Utf8);
  }
}

}  // namespace

int main() {
  const std::string input((std::istreambuf_iterator<char>(std::cin)),
                          std::istreambuf_iterator<char>());
  const std::vector<legwise::Key> keys = legwise::fileKeys(input);
  legwise::ScriptedKeys source(keys);
  source.redirectedFlag = true;
  legwise::CycleState state;
  const auto r =
      legwise::runHeadless(source, [&](legwise::Console& con) { legwise::runProgram(con, state); });
  const legwise::Screen& s = r.screen;

  std::string svg;
  const int width = legwise::kColumns * kCellWidth;
  const int height = legwise::kRows * kCellHeight;
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
         "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) +
         " " + std::to_string(height) + "\">\n";
  svg += "<style>text{font-family:'DejaVu Sans Mono','Liberation Mono',monospace;font-size:" +
         std::to_string(kCellHeight - 2) + "px;white-space:pre}</style>\n";
  for (int row = 1; row <= legwise::kRows; ++row) {
    const int y = (row - 1) * kCellHeight;
    // Backgrounds as runs of one colour, then the glyphs one cell each, so
    // every glyph stands exactly in its column whatever the font.
    for (int col = 1; col <= legwise::kColumns;) {
      int end = col;
      while (end <= legwise::kColumns && s.at(row, end).bg == s.at(row, col).bg) ++end;
      svg += "<rect x=\"" + std::to_string((col - 1) * kCellWidth) + "\" y=\"" + std::to_string(y) +
             "\" width=\"" + std::to_string((end - col) * kCellWidth) + "\" height=\"" +
             std::to_string(kCellHeight) + "\" fill=\"" + kPalette[s.at(row, col).bg & 7] +
             "\"/>\n";
      col = end;
    }
    for (int col = 1; col <= legwise::kColumns; ++col) {
      const legwise::Cell& c = s.at(row, col);
      if (c.ch == ' ' || c.ch == 0 || c.ch == 255) continue;
      svg += "<text x=\"" + std::to_string((col - 1) * kCellWidth) + "\" y=\"" +
             std::to_string(y + kCellHeight - 4) + "\" fill=\"" + kPalette[c.fg & 15] + "\">";
      appendEscaped(svg, c.ch);
      svg += "</text>\n";
    }
  }
  svg += "</svg>\n";
  std::fwrite(svg.data(), 1, svg.size(), stdout);
  return r.status;
}

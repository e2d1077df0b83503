// The screen read as words; see the header.
#include "legwise/plain/screen_words.hpp"

#include <cstdint>

namespace legwise {

// Both ends are inclusive, and a word that crosses one is cut there, so labelFor widens what it
// gets. With from past to, the result is empty.
std::vector<Word> wordsOf(const Screen& s, int row, int from, int to) {
  std::vector<Word> words;
  for (int c = from; c <= to; ++c) {
    if (s.at(row, c).ch == ' ') continue;
    const int start = c;
    while (c < to && s.at(row, c + 1).ch != ' ') ++c;
    words.push_back({start, c});
  }
  return words;
}

std::string textOf(const Screen& s, int row, int first, int last, Charset charset) {
  std::string out;
  for (int c = first; c <= last; ++c) appendGlyph(out, s.at(row, c).ch, charset);
  return out;
}

// Leading blanks go whatever trimEnd says. On a blank range first passes last, and the result is
// empty.
std::string rowText(const Screen& s, int row, int first, int last, Charset charset, bool trimEnd) {
  while (first <= last && s.at(row, first).ch == ' ') ++first;
  if (trimEnd) {
    while (last >= first && s.at(row, last).ch == ' ') --last;
  }
  return first <= last ? textOf(s, row, first, last, charset) : std::string();
}

// Tests the characters, not their order: 1.5E+07 passes, while a lone - or E fails for want of a
// digit.
bool isNumber(const Screen& s, int row, const Word& w) {
  bool digit = false;
  for (int c = w.first; c <= w.last; ++c) {
    const std::uint8_t ch = s.at(row, c).ch;
    if (ch >= '0' && ch <= '9') {
      digit = true;
    } else if (ch != '-' && ch != '+' && ch != '.' && ch != 'E') {
      return false;
    }
  }
  return digit;
}

// True for a number such as 1E5 too, so labelFor also asks isNumber.
bool hasLetter(const Screen& s, int row, const Word& w) {
  for (int c = w.first; c <= w.last; ++c) {
    const std::uint8_t ch = s.at(row, c).ch;
    if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) return true;
  }
  return false;
}

}  // namespace legwise

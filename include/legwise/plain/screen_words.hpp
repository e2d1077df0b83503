// The screen read as words, for whoever says the form (the plain lines,
// the web page): stretches of non-blank characters on a row, their text,
// and what kind of word each is. Columns are 1-based and inclusive.
#pragma once

#include <string>
#include <vector>

#include "legwise/screen/cp437.hpp"
#include "legwise/screen/screen.hpp"

namespace legwise {

// A stretch of non-blank characters on a row.
struct Word {
  int first;
  int last;
};

// The words of a row between two columns.
std::vector<Word> wordsOf(const Screen& s, int row, int from, int to);
// Columns first to last of a row, as text in the character set.
std::string textOf(const Screen& s, int row, int first, int last, Charset charset);
// Columns first to last of a row as text, blanks trimmed at the start (and
// at the end where asked).
std::string rowText(const Screen& s, int row, int first, int last, Charset charset, bool trimEnd);
// A number as the form writes it: digits, with a sign, a point or an
// exponent.
bool isNumber(const Screen& s, int row, const Word& w);
bool hasLetter(const Screen& s, int row, const Word& w);

}  // namespace legwise

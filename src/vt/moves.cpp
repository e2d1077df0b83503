// The cursor's moves: the shortest bytes between two cells among the forms
// the terminal has. Every count and address leaves out a parameter of 1,
// as ECMA-48 lets it.
#include "moves.hpp"

namespace legwise {

void appendNumber(std::string& out, int n) {
  out += std::to_string(n);
}

namespace {
int digits(int n) {
  return n >= 100 ? 3 : n >= 10 ? 2 : 1;
}
}  // namespace

std::size_t countedLength(int n) {
  return n > 1 ? 3U + static_cast<std::size_t>(digits(n)) : 3U;
}

void appendCounted(std::string& out, int n, char final) {
  out += "\x1b[";
  if (n > 1) appendNumber(out, n);
  out += final;
}

namespace {

// "ESC [ n X" for an address: the number is left out where it is 1.
void appendAddress(std::string& out, int n, char final) {
  appendCounted(out, n, final);
}

// The cheapest bytes that take the cursor along its row from column `from`
// to `to`: CUF; backspaces (a byte each) or CUB; CHA where the terminal has
// it; CR, then CUF.
std::string alongRow(int from, int to, const TermCaps& caps) {
  std::string best;
  if (to == from) return best;
  if (to > from) {
    appendCounted(best, to - from, 'C');
  } else if (from - to <= 3) {
    best.assign(static_cast<std::size_t>(from - to), '\b');
  } else {
    appendCounted(best, from - to, 'D');
  }
  std::string viaReturn = "\r";
  if (to > 1) appendCounted(viaReturn, to - 1, 'C');
  if (viaReturn.size() < best.size()) best = viaReturn;
  if (caps.columnAddress && countedLength(to) < best.size()) {
    best.clear();
    appendAddress(best, to, 'G');
  }
  return best;
}

// The cheapest bytes that take the cursor up or down its column from row
// `from` to `to`: line feeds (a byte each: output is not post-processed,
// and no row below row 25 is ever asked for, so nothing scrolls), reverse
// index (ESC M, a row up, where terminfo moves up so; never asked for from
// row 1, so nothing scrolls there either), CUD, CUU, or VPA where the
// terminal has it.
std::string alongColumn(int from, int to, const TermCaps& caps) {
  std::string best;
  if (to == from) return best;
  if (to > from && to - from <= 3) {
    best.assign(static_cast<std::size_t>(to - from), '\n');
  } else if (to == from - 1 && caps.upByIndex) {
    best = "\x1bM";
  } else {
    appendCounted(best, to > from ? to - from : from - to, to > from ? 'B' : 'A');
  }
  if (caps.rowAddress && countedLength(to) < best.size()) {
    best.clear();
    appendAddress(best, to, 'd');
  }
  return best;
}

// CUP with its parameters left out where they are 1: ESC [ H, ESC [ 5 H,
// ESC [ ; 57 H.
std::string absoluteMove(int row, int column) {
  std::string out = "\x1b[";
  if (row != 1) appendNumber(out, row);
  if (column != 1) {
    out += ';';
    appendNumber(out, column);
  }
  out += 'H';
  return out;
}

}  // namespace

// CUP, or a move along the column and one along the row, each the cheapest
// of its forms.
std::string cheapestMove(const TermView& v, int row, int column, const TermCaps& caps) {
  std::string best = absoluteMove(row, column);
  if (v.row > 0 && v.column > 0) {
    std::string relative = alongRow(v.column, column, caps);
    relative += alongColumn(v.row, row, caps);
    if (relative.size() < best.size()) best = relative;
  }
  return best;
}

}  // namespace legwise

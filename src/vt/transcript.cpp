// The plain transcript: the screen model's changes as lines of text.
#include "legwise/vt/transcript.hpp"

#include "legwise/screen/cp437.hpp"

namespace legwise {

namespace {

// Columns first to last (1-based, inclusive) of a row as text, trimmed.
std::string rowText(const Screen& s, int row, int first, int last, Charset charset, bool trimEnd) {
  while (first <= last && s.at(row, first).ch == ' ') ++first;
  if (trimEnd) {
    while (last >= first && s.at(row, last).ch == ' ') --last;
  }
  std::string out;
  for (int c = first; c <= last; ++c) appendGlyph(out, s.at(row, c).ch, charset);
  return out;
}

int firstChange(const Screen& before, const Screen& after, int row) {
  for (int c = 1; c <= kColumns; ++c) {
    if (before.at(row, c).ch != after.at(row, c).ch) return c;
  }
  return 0;
}

int lastChange(const Screen& before, const Screen& after, int row) {
  for (int c = kColumns; c >= 1; --c) {
    if (before.at(row, c).ch != after.at(row, c).ch) return c;
  }
  return 0;
}

bool sameText(const Screen& a, int rowA, const Screen& b, int rowB) {
  for (int c = 1; c <= kColumns; ++c) {
    if (a.at(rowA, c).ch != b.at(rowB, c).ch) return false;
  }
  return true;
}

// How many rows the scrolling region moved up between the two screens:
// the shift under which most rows of the one match rows of the other.
int scrolledBy(const Screen& before, const Screen& after) {
  int best = 0;
  int bestMatches = 0;
  for (int k = 0; k < kScrollBottom; ++k) {
    int matches = 0;
    for (int r = 1; r + k <= kScrollBottom; ++r) {
      if (sameText(after, r, before, r + k) && !sameText(after, r, Screen{}, 1)) ++matches;
    }
    if (matches > bestMatches) {
      best = k;
      bestMatches = matches;
    }
  }
  return best;
}

}  // namespace

std::string PlainTranscript::next(const Screen& frame) {
  return changes(frame, true);
}

std::string PlainTranscript::last(const Screen& frame) {
  return changes(frame, false);
}

std::string PlainTranscript::changes(const Screen& frame, bool askAgain) {
  // Rows that scrolled up are the same rows: they are not said again.
  for (int k = scrolledBy(last_, frame); k > 0; --k) last_.scrollUp();
  const int cursorRow = frame.cursorRow();
  const int cursorColumn = std::min(frame.cursorColumn(), kColumns + 1);
  std::string out;
  for (int r = 1; r <= kRows; ++r) {
    if (r == cursorRow) continue;
    const int from = firstChange(last_, frame, r);
    if (from == 0) continue;
    std::string text = rowText(frame, r, from, lastChange(last_, frame, r), charset_, true);
    // A row that only lost text but still holds some (the form started
    // afresh after "Bad Input" took back its labels) is said again whole.
    if (text.empty()) text = rowText(frame, r, 1, kColumns, charset_, true);
    if (!text.empty()) out += text + "\n";
  }
  // The cursor's row: what changed before the cursor, the prompt's blank
  // after it kept, nothing of what stands beyond.
  const int from = firstChange(last_, frame, cursorRow);
  if (from != 0 && from < cursorColumn) {
    const std::string text = rowText(frame, cursorRow, from, cursorColumn - 1, charset_, false);
    if (text.find_first_not_of(' ') != std::string::npos) out += text;
  }
  // Nothing new: the same field is asked again. Say what asked it the last
  // time again (the prompt that ended the text, else its first line, the
  // field's label), so that the question is heard.
  if (out.empty()) {
    if (askAgain) out = lastSaid_;
  } else if (out.back() != '\n') {
    const auto cut = out.rfind('\n');
    lastSaid_ = cut == std::string::npos ? out : out.substr(cut + 1);
  } else {
    lastSaid_ = out.substr(0, out.find('\n') + 1);
  }
  last_ = frame;
  echoRow_ = cursorRow;
  echoColumn_ = cursorColumn;
  return out;
}

void PlainTranscript::echoed(std::uint8_t ch) {
  if (echoColumn_ > kColumns) {
    echoColumn_ = 1;
    if (echoRow_ < kScrollBottom) ++echoRow_;
  }
  Cell cell = last_.at(echoRow_, echoColumn_);
  cell.ch = ch;
  last_.setCell(echoRow_, echoColumn_, cell);
  ++echoColumn_;
}

}  // namespace legwise

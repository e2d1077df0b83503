// The words of the form; see the header. A row is compared with what was
// last said of it character by character (colours do not count); rows that
// scrolled up are matched with where they were, so they are not said again.
#include "legwise/plain/transcript.hpp"

#include <algorithm>
#include <array>
#include <bitset>
#include <utility>
#include <vector>

#include "legwise/plain/screen_words.hpp"

namespace legwise {

namespace {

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

bool blankText(const Screen& s, int row) {
  for (int c = 1; c <= kColumns; ++c) {
    if (s.at(row, c).ch != ' ') return false;
  }
  return true;
}

// How many rows the scrolling region moved up between the two screens:
// the shift under which most rows of the one match rows of the other.
int scrolledBy(const Screen& before, const Screen& after) {
  // Blank rows match anything and say nothing of a shift.
  bool blank[kScrollBottom + 1] = {};
  for (int r = 1; r <= kScrollBottom; ++r) blank[r] = blankText(after, r);
  int best = 0;
  int bestMatches = 0;
  for (int k = 0; k < kScrollBottom; ++k) {
    int matches = 0;
    for (int r = 1; r + k <= kScrollBottom; ++r) {
      if (!blank[r] && sameText(after, r, before, r + k)) ++matches;
    }
    if (matches > bestMatches) {
      best = k;
      bestMatches = matches;
    }
  }
  return best;
}

// The label that heads a number: a word with a letter that overlaps the
// number's columns (or touches them) on the row below, above, or two above.
bool labelFor(const Screen& s, int row, const Word& number, int& labelRow, Word& label) {
  for (int r : {row + 1, row - 1, row - 2}) {
    if (r < 1 || r > kRows) continue;
    for (const Word& w :
         wordsOf(s, r, std::max(1, number.first - 1), std::min(kColumns, number.last + 1))) {
      // The word whole, not only its part inside the number's columns.
      Word whole = w;
      while (whole.first > 1 && s.at(r, whole.first - 1).ch != ' ') --whole.first;
      while (whole.last < kColumns && s.at(r, whole.last + 1).ch != ' ') ++whole.last;
      if (hasLetter(s, r, whole) && !isNumber(s, r, whole)) {
        labelRow = r;
        label = whole;
        return true;
      }
    }
  }
  return false;
}

}  // namespace

std::string PlainTranscript::question(const Field& field) {
  std::string out(field.form);
  if (!out.empty()) out += ", ";
  out += field.label;
  return out + "? ";
}

void PlainTranscript::reading(const Field& field, const Screen& screen) {
  field_ = field;
  asking_ = true;
  promptRow_ = screen.cursorRow();
  promptColumn_ = std::min(screen.cursorColumn(), kColumns + 1);
}

std::string PlainTranscript::clearing(const Screen& screen) {
  const bool asking = asking_;
  asking_ = false;
  std::string out = changes(screen, false);
  asking_ = asking;
  return out;
}

std::string PlainTranscript::next(const Screen& frame) {
  return changes(frame, true);
}

std::string PlainTranscript::last(const Screen& frame) {
  asking_ = false;
  return changes(frame, false);
}

std::string PlainTranscript::changes(const Screen& frame, bool ask) {
  for (int k = scrolledBy(last_, frame); k > 0; --k) last_.scrollUp();
  const bool question = ask && asking_;
  // The prompt and what stands after it on its row are the question's.
  const auto limit = [&](int row) {
    return question && row == promptRow_ ? promptColumn_ - 1 : kColumns;
  };
  std::vector<int> from(kRows + 1, 0);
  std::vector<int> to(kRows + 1, 0);
  for (int r = 1; r <= kRows; ++r) {
    from[r] = firstChange(last_, frame, r);
    to[r] = std::min(lastChange(last_, frame, r), limit(r));
    if (from[r] > to[r]) from[r] = 0;
    // Where nothing is asked (the break's lines, the end), a word that
    // changed only in part is said whole ("Hit" over "Hour").
    while (!ask && from[r] > 1 && frame.at(r, from[r] - 1).ch != ' ') --from[r];
    while (!ask && from[r] != 0 && to[r] < kColumns && frame.at(r, to[r] + 1).ch != ' ') ++to[r];
  }
  // Rows of numbers that changed, each number with its label; the labels'
  // cells, once said so, are not said again on their own.
  std::vector<std::string> said(kRows + 1);
  std::array<std::bitset<kColumns + 1>, kRows + 1> consumed{};  // label cells said so
  for (int r = 1; r <= kRows; ++r) {
    if (from[r] == 0) continue;
    const std::vector<Word> words = wordsOf(frame, r, from[r], to[r]);
    if (words.empty()) continue;
    std::string line;
    std::vector<std::pair<int, Word>> labels;  // each number's label: its row and place
    for (const Word& w : words) {
      int labelRow = 0;
      Word label{};
      if (!isNumber(frame, r, w) || !labelFor(frame, r, w, labelRow, label)) break;
      labels.emplace_back(labelRow, label);
      if (!line.empty()) line += ", ";
      line += textOf(frame, labelRow, label.first, label.last, charset_) + " " +
              textOf(frame, r, w.first, w.last, charset_);
    }
    if (labels.size() != words.size()) continue;
    said[r] = line;
    for (const auto& [labelRow, label] : labels) {
      for (int c = label.first; c <= label.last; ++c) consumed[labelRow].set(c);
    }
  }
  // Top to bottom, but the prompt's own row last: its text before the
  // prompt leads to the question.
  std::vector<int> order;
  for (int r = 1; r <= kRows; ++r) {
    if (!question || r != promptRow_) order.push_back(r);
  }
  if (question && promptRow_ >= 1 && promptRow_ <= kRows) order.push_back(promptRow_);
  std::string out;
  for (int r : order) {
    if (!said[r].empty()) {
      out += said[r] + "\n";
      continue;
    }
    if (from[r] == 0) continue;
    const std::vector<Word> words = wordsOf(frame, r, from[r], to[r]);
    std::vector<Word> kept;
    for (const Word& w : words) {
      if (!consumed[r].test(w.first)) kept.push_back(w);
    }
    std::string text;
    if (kept.size() == words.size() && !words.empty()) {
      text = rowText(frame, r, from[r], to[r], charset_, true);
    } else if (!kept.empty()) {
      // Beside labels said with their numbers: the words that are new.
      for (const Word& w : kept) {
        bool changed = false;
        for (int c = w.first; c <= w.last && !changed; ++c) {
          changed = last_.at(r, c).ch != frame.at(r, c).ch;
        }
        if (!changed) continue;
        if (!text.empty()) text += ' ';
        text += textOf(frame, r, w.first, w.last, charset_);
      }
    } else if (words.empty()) {
      // A row that only lost text, said again whole where it still holds
      // some (the form afresh after "Bad Input" took back its labels).
      text = rowText(frame, r, 1, limit(r), charset_, true);
    }
    // The field's own label, which the question says.
    if (question && text == field_.label) continue;
    if (!text.empty()) out += text + "\n";
  }
  for (const char c : notes_) {
    if (c == '\n') {
      out += c;
    } else {
      appendGlyph(out, static_cast<std::uint8_t>(c), charset_);
    }
  }
  notes_.clear();
  if (question) {
    out += PlainTranscript::question(field_);
    asking_ = false;
  }
  last_ = frame;
  echoRow_ = frame.cursorRow();
  echoColumn_ = std::min(frame.cursorColumn(), kColumns + 1);
  return out;
}

void PlainTranscript::entered(const Screen& screen) {
  // The line runs from the prompt to where Enter left the cursor, the
  // start of the row after it.
  const int lastRow = std::max(promptRow_, std::min(screen.cursorRow() - 1, kRows));
  for (int r = std::max(promptRow_, 1); r <= lastRow; ++r) {
    for (int c = 1; c <= kColumns; ++c) last_.setCell(r, c, screen.at(r, c));
  }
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

// Test helpers: whole screens written as rows of text, and scripted runs.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/headless.hpp"

namespace legwise::testing {

// The screen's rows with trailing blanks removed, all 25 of them.
inline std::vector<std::string> trimmedRows(const Screen& s) {
  std::vector<std::string> rows;
  for (const std::string& r : screenRows(s)) {
    const auto end = r.find_last_not_of(' ');
    rows.push_back(end == std::string::npos ? "" : r.substr(0, end + 1));
  }
  return rows;
}

// Expects exactly these rows (1-based) to hold text and every other row blank.
inline void expectRows(const Screen& s, const std::map<int, std::string>& expected) {
  const auto rows = trimmedRows(s);
  for (int r = 1; r <= kRows; ++r) {
    const auto it = expected.find(r);
    EXPECT_EQ(rows[static_cast<std::size_t>(r - 1)], it == expected.end() ? "" : it->second)
        << "row " << r;
  }
}

inline Key key(KeyKind k) {
  return Key{k, 0};
}

// A field for the reads of tests that ask no field of the calculator's.
inline constexpr Field kTestField{200, "Test", "answer"};

}  // namespace legwise::testing

namespace legwise {
// Keys print as their kind and character in failure messages.
inline void PrintTo(const Key& k, std::ostream* os) {
  *os << "Key(" << static_cast<int>(k.kind) << "," << static_cast<int>(k.ch) << ")";
}
}  // namespace legwise

namespace legwise::testing {

inline std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

inline HeadlessResult runWith(const std::vector<Key>& keys,
                              const std::function<void(Console&)>& body) {
  ScriptedKeys source(keys);
  return runHeadless(source, body);
}

}  // namespace legwise::testing

namespace legwise::testing {

// An 80-column row built from texts placed at their columns, trailing blanks
// removed: the screen form as its tables give it.
inline std::string place(const std::vector<std::pair<int, std::string>>& items) {
  std::string row(kColumns, ' ');
  for (const auto& [column, text] : items) {
    row.replace(static_cast<std::size_t>(column - 1), text.size(), text);
  }
  const auto end = row.find_last_not_of(' ');
  return end == std::string::npos ? "" : row.substr(0, end + 1);
}

// Texts placed over others: the later ones win where they overlap.
inline std::string place(std::vector<std::pair<int, std::string>> items,
                         const std::vector<std::pair<int, std::string>>& more) {
  items.insert(items.end(), more.begin(), more.end());
  return place(items);
}

// The labels of a time form: the start form's on row 6, the end form's on
// row 3 once its row is shown.
inline const std::vector<std::pair<int, std::string>> kFormLabels = {
    {1, "Hour "}, {7, "min"},   {12, "a/p"}, {17, "zone"}, {24, "24h"},
    {29, "min"},  {37, "Grx "}, {43, "min"}, {50, "mins"}, {76, "Adj"}};

inline const std::map<int, std::string> kLegend = {
    {21, "    ADT AST EDT EST CDT CST MDT MST PDT PST    HST      usable zone entries:"},
    {22, "    +3  +4  +4  +5  +5  +6  +6  +7  +7  +8  +9 +10          small letters or"},
    {23, "    +11 +12 -12 -11 -10 -9  -8  -7  -6 -5 -4 -3 -2 -1  0 +1 +2    numbers ok"},
};

inline std::map<int, std::string> withLegend(std::map<int, std::string> rows) {
  rows.insert(kLegend.begin(), kLegend.end());
  return rows;
}

}  // namespace legwise::testing

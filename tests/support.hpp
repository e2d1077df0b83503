// Test helpers: whole screens written as rows of text, and scripted runs.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "legwise/headless.hpp"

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

inline Key key(KeyKind k) { return Key{k, 0}; }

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

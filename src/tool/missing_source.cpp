/*
 * Helps report a missing text source. similar_names filters a folder's file names down to those an
 * author may have meant, comparing letters with ASCII case folded. missing_source_message turns
 * the expected path and those names into one sentence, and the first function's result fits the
 * second's last argument.
 */
#include "tool/missing_source.h"

#include <algorithm>
#include <cstddef>

namespace brevanto {
namespace {

char fold(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The edit distance of a and b, letter case aside.
size_t distance(const std::string& a, const std::string& b) {
  // Keeps a single row of the edit-distance table; `diagonal` holds the previous row's value at
  // j-1 before it is overwritten. E.g. "Linea.txt" and "linea.txt" are 0 apart.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      const size_t change = diagonal + (fold(a[i - 1]) == fold(b[j - 1]) ? 0 : 1);
      row[j] = std::min({above + 1, row[j - 1] + 1, change});
      diagonal = above;
    }
  }
  return row[b.size()];
}

bool starts_with_folded(const std::string& s, const std::string& prefix) {
  return s.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), s.begin(),
                                                 [](char a, char b) { return fold(a) == fold(b); });
}

bool ends_with_folded(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() &&
         std::equal(suffix.begin(), suffix.end(),
                    s.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                    [](char a, char b) { return fold(a) == fold(b); });
}

}  // namespace

std::vector<std::string> similar_names(const std::string& expected, const std::string& ending,
                                       const std::vector<std::string>& names,
                                       const std::vector<std::string>& others) {
  const std::string stem =
      expected.ends_with(".txt") ? expected.substr(0, expected.size() - 4) : expected;
  std::vector<std::string> similar;
  for (const std::string& name : names) {
    // This exact comparison keeps letter case, so a name that differs from expected only in case
    // is still offered.
    if (name == expected || std::find(others.begin(), others.end(), name) != others.end()) continue;
    if (distance(name, expected) <= 3 || starts_with_folded(name, stem) ||
        ends_with_folded(name, ending)) {
      similar.push_back(name);
    }
  }
  return similar;
}

std::string missing_source_message(const std::string& what, const std::string& path,
                                   const std::string& pattern,
                                   const std::vector<std::string>& similar) {
  std::string message = what + " '" + path + "' does not exist (it is named " + pattern + ")";
  for (size_t i = 0; i < similar.size(); ++i) {
    // One name gives "; did you mean 'a'?", while three give "; did you mean 'a', 'b' or 'c'?".
    message += i == 0 ? "; did you mean '" : i + 1 == similar.size() ? "' or '" : "', '";
    message += similar[i];
  }
  return similar.empty() ? message : message + "'?";
}

}  // namespace brevanto

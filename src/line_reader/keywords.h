#pragma once
// Keyword recognition: a keyword field is recognised by the substrings it
// contains, never by position or equality.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace brevanto {

// `word` occurs in `field`, byte for byte.
inline bool has(std::string_view field, std::string_view word) {
  return field.find(word) != std::string_view::npos;
}

// `word` (ASCII, lower case) occurs in `field` with ASCII letter case ignored.
// Every keyword is plain ASCII, so folding the ASCII letters is enough.
inline bool has_nocase(std::string_view field, std::string_view word) {
  if (word.size() > field.size()) return false;
  for (size_t start = 0; start + word.size() <= field.size(); ++start) {
    size_t i = 0;
    for (; i < word.size(); ++i) {
      char c = field[start + i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != word[i]) break;
    }
    if (i == word.size()) return true;
  }
  return false;
}

// A field that no keyword recognised but that is one edit (a letter added,
// dropped, changed or two swapped; letter case ignored) from the usual text of
// a keyword is almost surely a typing mistake: that text, or nothing.
std::optional<std::string_view> near_keyword(std::string_view field,
                                             std::span<const std::string_view> usual_texts);

// The warning for such a field.
std::string near_keyword_warning(std::string_view field, std::string_view usual_text);

}  // namespace brevanto

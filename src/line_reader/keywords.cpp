/*
 * Spots keyword fields that are likely misspelt. A trimmed field of four or more characters is
 * compared, with ASCII case folded, against each usual keyword text in turn. The first text that
 * differs by one added, dropped or changed letter, or by two swapped neighbours, is offered. The
 * warning converts the field's bytes with cp1252_to_utf8 and quotes the usual text as it stands.
 */
#include "line_reader/keywords.h"

#include "platform/cp1252.h"

namespace brevanto {
namespace {

// Only ASCII A to Z fold; accented Windows-1252 letters compare byte for byte.
char fold(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool same(char a, char b) {
  return fold(a) == fold(b);
}

// Whether `longer` is `shorter` with one character added.
bool one_added(std::string_view shorter, std::string_view longer) {
  // The caller ensures longer is exactly one longer. The common prefix is skipped, then the rest
  // of shorter must match longer shifted by one. Example: "curve" against "curvxe" matches "curv",
  // then 'e' against longer[5].
  size_t i = 0;
  while (i < shorter.size() && same(shorter[i], longer[i])) ++i;
  for (; i < shorter.size(); ++i) {
    if (!same(shorter[i], longer[i + 1])) return false;
  }
  return true;
}

// At most one edit apart, letter case ignored.
bool within_one_edit(std::string_view a, std::string_view b) {
  if (a.size() > b.size()) std::swap(a, b);
  // After the swap b is never the shorter, so the unsigned difference cannot wrap.
  if (b.size() - a.size() > 1) return false;
  if (a.size() != b.size()) return one_added(a, b);
  size_t i = 0;
  while (i < a.size() && same(a[i], b[i])) ++i;
  if (i == a.size()) return true;
  // One changed letter, or two neighbours swapped.
  const bool swapped = i + 1 < a.size() && same(a[i], b[i + 1]) && same(a[i + 1], b[i]);
  const size_t rest = swapped ? i + 2 : i + 1;
  for (size_t k = rest; k < a.size(); ++k) {
    if (!same(a[k], b[k])) return false;
  }
  return true;
}

std::string_view trimmed(std::string_view s) {
  const size_t start = s.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  // Only spaces and tabs are trimmed; an all-blank field gives an empty view.
  return s.substr(start, s.find_last_not_of(" \t") - start + 1);
}

}  // namespace

std::optional<std::string_view> near_keyword(std::string_view field,
                                             std::span<const std::string_view> usual_texts) {
  const std::string_view text = trimmed(field);
  if (text.size() < 4) return std::nullopt;  // too short to be a keyword gone wrong
  for (std::string_view usual : usual_texts) {
    // The first match in span order wins, even if a later text would also match.
    if (within_one_edit(text, usual)) return usual;
  }
  return std::nullopt;
}

std::string near_keyword_warning(std::string_view field, std::string_view usual_text) {
  return "'" + cp1252_to_utf8(trimmed(field)) + "' is no keyword and is ignored; did you mean '" +
         std::string(usual_text) + "'?";
}

}  // namespace brevanto

/*
 * Turns the reading's results into two editor payloads: inlay hints from an entry map, and
 * semantic tokens from the source tokens. For hints, only entries of role kEntry are walked, and
 * each value whose start falls in the asked range gets its catalogued name placed before it. For
 * tokens, each one is cut to its own line by width_on_line and encoded as five numbers relative to
 * the token emitted before it. token_types gives the legend that the kind numbers index into.
 */
#include "lsp/value_names.h"

#include <algorithm>

#include "lsp/outline.h"

namespace brevanto::lsp {
namespace {

// Strict order, by line and then by character; equal positions are not before each other, so a
// value starting exactly at either end of the range is kept.
bool before(const Position& a, const Position& b) {
  return a.line < b.line || (a.line == b.line && a.character < b.character);
}

// The columns of the token on its own line.
int64_t width_on_line(const SourceToken& t, const std::vector<std::string_view>& lines) {
  // A token whose line is not among the split lines has no columns, so semantic_tokens drops it.
  // Otherwise the width is cut at the line's end: on a 10-byte line, a token at character 7 with
  // width 8 gets 3.
  if (t.start.line < 0 || static_cast<size_t>(t.start.line) >= lines.size()) return 0;
  const auto length = static_cast<int64_t>(lines[static_cast<size_t>(t.start.line)].size());
  return std::clamp<int64_t>(t.width, 0, std::max<int64_t>(0, length - t.start.character));
}

}  // namespace

std::vector<std::string_view> token_types() {
  // Indexed by TokenKind; "namespace" for a section header, which groups the
  // entries under it, and "ignored" of this server's own for a passed-over field.
  return {"keyword", "number", "string", "comment", "namespace", "ignored"};
}

Json inlay_hints(const EntryMap& map, const Range& range) {
  Json hints = Json::array();
  for (const MappedEntry& e : map.entries) {
    if (e.role != FieldRole::kEntry) continue;
    for (size_t i = 0; i < e.values.size(); ++i) {
      const Position at = range_of(e.values[i].range).start;
      if (before(at, range.start) || before(range.end, at)) continue;
      // Values of the mapped entry and of its catalogue entry are paired by index; the tooltip
      // counts them from 1.
      const ValueSpec& v = e.catalogued->values[i];
      hints.push_back({{"position", to_json(at)},
                       {"label", std::string(v.name) + ":"},
                       {"kind", 2},  // a parameter
                       {"paddingRight", true},
                       {"tooltip", std::string(e.catalogued->keyword) + ", value " +
                                       std::to_string(i + 1) + ": " + std::string(v.meaning)}});
    }
  }
  return hints;
}

Json semantic_tokens(const std::vector<SourceToken>& tokens, std::string_view bytes) {
  const std::vector<std::string_view> lines = split_lines(bytes);
  Json data = Json::array();
  Position last;
  for (const SourceToken& t : tokens) {
    const int64_t width = width_on_line(t, lines);
    // A dropped token leaves `last` where it was, so the next token is encoded relative to the
    // last one actually emitted.
    if (width == 0) continue;
    // The deltas assume the tokens come in source order. For tokens at (3,4) and (3,10), starting
    // from (0,0), the pairs are 3,4 and then 0,6; on a new line the character is absolute.
    const int64_t line_delta = t.start.line - last.line;
    data.push_back(line_delta);
    data.push_back(line_delta == 0 ? t.start.character - last.character : t.start.character);
    data.push_back(width);
    // The kind's number indexes token_types; the final 0 means no modifiers.
    data.push_back(static_cast<int>(t.kind));
    data.push_back(0);
    last = t.start;
  }
  return {{"data", std::move(data)}};
}

}  // namespace brevanto::lsp

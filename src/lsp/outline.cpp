/*
 * Turns one source's entry map into the editor's symbol tree. map_of maps the source alone,
 * passing its bytes as the line or the service text by role. outline walks the map in order: each
 * header becomes a top-level section, and the entries after it nest under it. entry chooses which
 * catalogued kinds appear and how they are named.
 */
#include "lsp/outline.h"

#include <optional>

#include "authoring/entry_map.h"
#include "platform/cp1252.h"

namespace brevanto::lsp {
namespace {

std::string value(const MappedEntry& e, size_t index) {
  // A value the entry lacks is shown as "?".
  return index < e.values.size() ? cp1252_to_utf8(e.values[index].text) : std::string("?");
}

// The symbol of an entry, or nothing when its kind is not shown.
std::optional<Symbol> entry(const MappedEntry& e) {
  const std::string_view word = e.catalogued->word;
  const std::string at = " at " + value(e, 0) + " m";
  const std::string written = cp1252_to_utf8(e.keyword.text);
  auto made = [&](SymbolKind kind, std::string name, std::string detail) {
    return Symbol{std::move(name), std::move(detail), kind, {}, {}, {}};
  };
  if (word == "curva") {
    return made(SymbolKind::kFunction, "curve" + at, written + ", " + value(e, 1) + " m long");
  }
  if (word == "montagna") {
    return made(SymbolKind::kObject, "tunnel " + value(e, 0) + " to " + value(e, 1) + " m",
                written + ", type " + value(e, 2));
  }
  if (word == "indicatori_v") return made(SymbolKind::kString, "speed board" + at, written);
  if (word == "indicat") {
    return made(SymbolKind::kString, "board" + at + ": " + value(e, 1), written);
  }
  if (word == "segnale") return made(SymbolKind::kEvent, "signal" + at, written);
  if (word == "rallentamento") return made(SymbolKind::kOperator, "slowdown" + at, written);
  if (word == "stazione") {
    // The name is the last value, after sixteen numbers, wherever it stands.
    std::string name = value(e, 16);
    // A station with fewer than 17 values, or an empty last one, is named "station".
    if (name.empty() || e.values.size() < 17) name = "station";
    return made(SymbolKind::kClass, name, written + at);
  }
  return std::nullopt;
}

}  // namespace

Range range_of(const TextRange& r) {
  // Map ranges count from one, the editor's from zero.
  return {{r.line - 1, r.column - 1}, {r.end_line - 1, r.end_column - 1}};
}

EntryMap map_of(Role role, const std::string& bytes) {
  const bool line = role == Role::kLine;
  // Only the role's own text is given, and the other source is nullptr.
  return map_entries(LintInput{"", "", line ? &bytes : nullptr, line ? nullptr : &bytes, true});
}

std::vector<Symbol> outline(Role role, std::string_view bytes) {
  const std::string text(bytes);
  const EntryMap map = map_of(role, text);
  std::vector<Symbol> top;
  std::optional<size_t> section;  // index in `top` of the open section
  for (const MappedEntry& e : map.entries) {
    const Range keyword = range_of(e.keyword.range);
    if (e.role == FieldRole::kHeader) {
      top.push_back(Symbol{
          cp1252_to_utf8(e.keyword.text), "section", SymbolKind::kNamespace, keyword, keyword, {}});
      section = top.size() - 1;
      continue;
    }
    if (e.role != FieldRole::kEntry) continue;
    std::optional<Symbol> symbol = entry(e);
    if (!symbol) continue;
    symbol->range = range_of(entry_range(e));
    symbol->selection = keyword;
    // Entries before any header stand at the top level.
    if (!section) {
      top.push_back(std::move(*symbol));
      continue;
    }
    // A section's range starts as its header keyword alone and grows with each entry nested under
    // it.
    top[*section].range.end = symbol->range.end;  // a section reaches to its last entry
    top[*section].children.push_back(std::move(*symbol));
  }
  return top;
}

}  // namespace brevanto::lsp

#include "lsp/outline.h"

#include <optional>

#include "line_reader/keywords.h"
#include "lsp/line_fields.h"
#include "platform/cp1252.h"

namespace brevanto::lsp {
namespace {

Range columns(int64_t line, size_t start, size_t end) {
  return {{line, static_cast<int64_t>(start)}, {line, static_cast<int64_t>(end)}};
}

std::string value(const std::vector<LineField>& fields, size_t index) {
  return index < fields.size() ? cp1252_to_utf8(fields[index].text) : std::string("?");
}

// The symbol of an entry line, or nothing when the line holds none shown.
std::optional<Symbol> entry(Role role, const std::vector<LineField>& f) {
  const std::string_view keyword = f[0].text;
  const std::string at = " at " + value(f, 1) + " m";
  auto made = [&](SymbolKind kind, std::string name, std::string detail) {
    return Symbol{std::move(name), std::move(detail), kind, {}, {}, {}};
  };
  const std::string written = cp1252_to_utf8(keyword);
  if (role == Role::kLine) {
    if (has_nocase(keyword, "curva")) {
      return made(SymbolKind::kFunction, "curve" + at, written + ", " + value(f, 2) + " m long");
    }
    if (has_nocase(keyword, "montagna")) {
      return made(SymbolKind::kObject, "tunnel " + value(f, 1) + " to " + value(f, 2) + " m",
                  written + ", type " + value(f, 3));
    }
    if (has_nocase(keyword, "indicatori_v")) {
      return made(SymbolKind::kString, "speed board" + at, written);
    }
    if (has_nocase(keyword, "indicat") && has_nocase(keyword, "cartello")) {
      return made(SymbolKind::kString, "board" + at + ": " + value(f, 2), written);
    }
    return std::nullopt;
  }
  if (has_nocase(keyword, "segnale")) return made(SymbolKind::kEvent, "signal" + at, written);
  if (has_nocase(keyword, "rallentamento")) {
    return made(SymbolKind::kOperator, "slowdown" + at, written);
  }
  if (has_nocase(keyword, "stazione")) {
    // The name is the last value, after sixteen numbers.
    std::string name = f.size() > 17 ? cp1252_to_utf8(f[17].text) : std::string();
    if (name.empty()) name = "station";
    return made(SymbolKind::kClass, name, written + at);
  }
  return std::nullopt;
}

}  // namespace

std::vector<Symbol> outline(Role role, std::string_view bytes) {
  std::vector<Symbol> top;
  std::optional<size_t> section;  // index in `top` of the open section
  const std::vector<std::string_view> lines = split_lines(bytes);
  for (size_t index = 0; index < lines.size(); ++index) {
    const auto line = static_cast<int64_t>(index);
    const std::vector<LineField> f = fields_of(lines[index]);
    if (f[0].text.empty() || has(f[0].text, "-")) continue;  // blank or a comment
    const Range whole = columns(line, f.front().start, f.back().end);
    const Range keyword = columns(line, f[0].start, f[0].end);
    if (is_header(f[0].text)) {
      top.push_back(
          Symbol{cp1252_to_utf8(f[0].text), "section", SymbolKind::kNamespace, whole, keyword, {}});
      section = top.size() - 1;
      continue;
    }
    std::optional<Symbol> symbol = entry(role, f);
    if (!symbol) continue;
    symbol->range = whole;
    symbol->selection = keyword;
    if (!section) {
      top.push_back(std::move(*symbol));
      continue;
    }
    top[*section].range.end = whole.end;  // a section reaches to its last entry
    top[*section].children.push_back(std::move(*symbol));
  }
  return top;
}

}  // namespace brevanto::lsp

#pragma once
// The outline of one source, from its text alone: the section headers, and
// under them the stations, tunnels, curves, signals, slowdowns and boards
// with their positions, as the entry map reads them (values on later lines
// included).
#include <string>
#include <string_view>
#include <vector>

#include "authoring/entry_map.h"
#include "lsp/files.h"
#include "lsp/text.h"

namespace brevanto::lsp {

// The protocol's symbol kinds used here.
enum class SymbolKind {
  kNamespace = 3,  // a section
  kClass = 5,      // a station
  kFunction = 12,  // a curve
  kObject = 19,    // a tunnel
  kEvent = 24,     // a signal
  kOperator = 25,  // a slowdown
  kString = 15,    // a board
};

struct Symbol {
  std::string name;    // UTF-8
  std::string detail;  // the keyword and what it sets
  SymbolKind kind = SymbolKind::kNamespace;
  Range range;      // the whole line (or section)
  Range selection;  // the keyword field
  std::vector<Symbol> children;
};

// `bytes` are the source as the build reads it (Windows-1252).
std::vector<Symbol> outline(Role role, std::string_view bytes);

// The entry map of one source (its views point into `bytes`), and a range of
// it in the editor's terms.
EntryMap map_of(Role role, const std::string& bytes);
Range range_of(const TextRange& range);

}  // namespace brevanto::lsp

#pragma once
// Help where the author types, from the entry catalogue: what a keyword or a
// value means, how the build reads a value and where a position lands; and
// the entries that may stand where a keyword is expected.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/catalogue.h"
#include "lsp/files.h"
#include "lsp/text.h"
#include "model/build.h"

namespace brevanto::lsp {

struct Hover {
  std::string markdown;
  Range range;  // the field hovered
};

// The help for the field at `at` of a source (Windows-1252 bytes); `built`
// is the pair's last build, for what a position's cell holds after it.
std::optional<Hover> hover_at(Role role, std::string_view bytes, Position at, const Build* built);

// The help for value `index` of an entry, written as `field`: its name,
// unit, width and meaning, how the build reads it, where a position lands
// and what the cell holds after `built`, the rule it keeps and what the
// build does with it.
std::string value_help(const EntrySpec& entry, size_t index, std::string_view field,
                       const Build* built);

struct Completion {
  std::string label;          // the keyword as authors write it
  std::string detail;         // its meaning
  std::string documentation;  // its values, markdown
  std::string snippet;        // the keyword and its values' names as placeholders
  std::string plain;          // the keyword and its example values, for editors without snippets
  Range replace;              // what has been typed of the keyword field
};

// The entries that may stand at `at`, when it lies in a line's keyword field,
// and that hold what has been typed of it (letter case ignored).
std::vector<Completion> completions_at(Role role, std::string_view bytes, Position at);

}  // namespace brevanto::lsp

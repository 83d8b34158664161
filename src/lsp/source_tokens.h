#pragma once
// A source read the way the readers read it, field by field, each field told
// by what the reading makes of it: a keyword, one of an entry's values (with
// the entry and the value's place in it), a comment the reading drops, a
// section header, or a field the reading passes over. Entries whose values
// run over several lines are followed across them. The editor's names of the
// values, their highlighting and hover stand on it.
#include <cstdint>
#include <string_view>
#include <vector>

#include "authoring/catalogue.h"
#include "lsp/files.h"
#include "lsp/text.h"

namespace brevanto::lsp {

enum class TokenKind : uint8_t { kKeyword, kNumber, kText, kComment, kHeader, kIgnored };

struct SourceToken {
  TokenKind kind;
  Position start;  // of the field as written (quotes included, blanks around it excluded)
  int64_t width;   // bytes; a quoted text may run over line ends
  const EntrySpec* entry = nullptr;  // keywords and values: the entry
  size_t value = 0;                  // values: the value's index in the entry
};

// The fields of a source (Windows-1252 bytes) in order. The walk ends where
// the reading would stop: at the end of the file, or a value missing there.
std::vector<SourceToken> source_tokens(Role role, std::string_view bytes);

}  // namespace brevanto::lsp

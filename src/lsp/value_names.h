#pragma once
// What the editor shows of a source's fields as the reading takes them: the
// name of every value beside it (inlay hints, from the entry map) and the
// kind of every field, comments included (semantic tokens).
#include <string_view>
#include <vector>

#include "authoring/entry_map.h"
#include "lsp/protocol.h"
#include "lsp/source_tokens.h"

namespace brevanto::lsp {

// The token types in the order the semantic tokens number them.
std::vector<std::string_view> token_types();

// An inlay hint "name:" before every value of the entry map (of one source)
// that starts within `range`.
Json inlay_hints(const EntryMap& map, const Range& range);

// The tokens as the protocol encodes them: five numbers a token, relative to
// the one before. A token that runs past its line's end is cut there.
Json semantic_tokens(const std::vector<SourceToken>& tokens, std::string_view bytes);

}  // namespace brevanto::lsp

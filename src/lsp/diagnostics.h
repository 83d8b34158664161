#pragma once
// What a build of a pair says, as diagnostics at places in the two sources.
#include <string>
#include <variant>
#include <vector>

#include "authoring/diagnostic.h"
#include "lsp/files.h"
#include "lsp/pair_build.h"
#include "lsp/text.h"

namespace brevanto::lsp {

enum class Severity { kError = 1, kWarning = 2, kInformation = 3, kHint = 4 };

struct Place {
  Role file = Role::kLine;
  Range range;
};

struct RelatedPlace {
  Place place;
  std::string message;
};

// A replacement that mends a diagnostic (a quick fix).
struct Fix {
  std::string title;
  Range range;
  std::string new_text;
};

struct SourceDiagnostic {
  Place place;
  Severity severity = Severity::kError;
  std::variant<int, std::string> code;  // the build error code, or a warning's kind
  std::string message;
  std::vector<RelatedPlace> related;
  std::vector<Fix> fixes;
};

// The diagnostics of a build, the warnings over the whole of both sources
// included; `line` and `service` are the sources it read (Windows-1252
// bytes, nullptr for a missing file), in which the places lie.
std::vector<SourceDiagnostic> diagnostics_of(const PairBuild& result, const std::string* line,
                                             const std::string* service);

// Diagnostics made elsewhere, at their places in the editor's pair; their
// fixes become the editor's, read from the diagnostics' fields.
std::vector<SourceDiagnostic> in_editor(const std::vector<Diagnostic>& found,
                                        const ScenarioPaths& paths, const std::string* line,
                                        const std::string* service);

// Where a text holds characters the code page lacks.
std::vector<SourceDiagnostic> unwritable_characters(Role file, const CodePageText& text);

}  // namespace brevanto::lsp

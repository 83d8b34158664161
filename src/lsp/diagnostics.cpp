#include "lsp/diagnostics.h"

#include <string_view>

#include "authoring/catalogue.h"
#include "authoring/report.h"
#include "authoring/source_texts.h"
#include "line_reader/field_stream.h"

namespace brevanto::lsp {
namespace {

// The non-blank extent of line `line` (from 1; 0 or a line past the end
// means the first line).
Range line_range(const std::string& bytes, int32_t line) {
  const std::vector<std::string_view> lines = split_lines(bytes);
  const size_t index = (line >= 1 && static_cast<size_t>(line) <= lines.size()) ? line - 1 : 0;
  const std::string_view text = lines[index];
  const size_t first = std::min(text.size(), text.find_first_not_of(" \t"));
  const size_t last = first == text.size() ? first : text.find_last_not_of(" \t") + 1;
  const auto at = static_cast<int64_t>(index);
  return {{at, static_cast<int64_t>(first)}, {at, static_cast<int64_t>(last)}};
}

// The sources as the diagnostics of a build name them.
struct Sources {
  std::string line_file;
  std::string service_file;
  const std::string& line;
  const std::string& service;
};

// Where a location of a diagnostic lies in the pair. One byte of
// Windows-1252 is one UTF-16 unit of the editor's text, so a column is a
// character position. A place in the track file (the cab-code pass) is shown
// at the top of the service description, whose objects the pass works on.
Place place_of(const Location& at, const Sources& s) {
  Place place;
  place.file = at.file == s.line_file ? Role::kLine : Role::kService;
  const bool in_source = at.file == s.line_file || at.file == s.service_file;
  const std::string& bytes = place.file == Role::kLine ? s.line : s.service;
  place.range = line_range(bytes, in_source ? at.line : 0);
  if (in_source && at.line > 0 && at.column > 0) {
    place.range.start.character = at.column - 1;
    place.range.end.character = std::max(at.column, at.end_column) - 1;
  }
  return place;
}

Severity severity_of(brevanto::Severity severity) {
  switch (severity) {
    case brevanto::Severity::kError:
      return Severity::kError;
    case brevanto::Severity::kWarning:
      return Severity::kWarning;
    case brevanto::Severity::kNote:
      break;
  }
  return Severity::kInformation;
}

SourceDiagnostic converted(const Diagnostic& from, const Sources& s) {
  SourceDiagnostic d;
  d.place = place_of(from.location, s);
  d.severity = severity_of(from.severity);
  d.code = from.rule;
  d.message = from.message;
  if (from.location.file != s.line_file && from.location.file != s.service_file) {
    d.message = from.location.file + ": " + d.message;
  }
  for (const Note& note : from.notes)
    d.related.push_back({place_of(note.location, s), note.message});
  for (const brevanto::Fix& fix : from.fixes) {
    d.fixes.push_back({fix.title, place_of(fix.range, s).range, fix.new_text});
  }
  return d;
}

}  // namespace

std::vector<SourceDiagnostic> diagnostics_of(const PairBuild& result, const std::string* line,
                                             const std::string* service) {
  const Build& b = result.build;
  SourceTexts texts;
  if (line) texts.push_back({file_of(Source::kLineDescription, b.paths), *line});
  if (service) texts.push_back({file_of(Source::kServiceDescription, b.paths), *service});
  std::vector<Diagnostic> found = check_diagnostics(b, texts);
  if (!result.integrity_failure.empty()) {
    // The number says which reserved field was filled.
    found.push_back(integrity_diagnostic(b, result.integrity_number));
  }
  return in_editor(found, b.paths, line, service);
}

std::vector<SourceDiagnostic> in_editor(const std::vector<Diagnostic>& found,
                                        const ScenarioPaths& paths, const std::string* line,
                                        const std::string* service) {
  static const std::string kNone;
  const Sources s{file_of(Source::kLineDescription, paths),
                  file_of(Source::kServiceDescription, paths), line ? *line : kNone,
                  service ? *service : kNone};
  std::vector<SourceDiagnostic> out;
  for (const Diagnostic& d : found) out.push_back(converted(d, s));
  return out;
}

std::vector<SourceDiagnostic> unwritable_characters(Role file, const CodePageText& text) {
  std::vector<SourceDiagnostic> out;
  for (const Position& at : text.unwritable) {
    SourceDiagnostic d;
    d.place = {file, {at, {at.line, at.character + 1}}};
    d.severity = Severity::kWarning;
    d.code = "code-page";
    d.message =
        "this character does not exist in Windows-1252, the code page the sources are read in; "
        "the build reads '?' in its place";
    out.push_back(std::move(d));
  }
  return out;
}

}  // namespace brevanto::lsp

#include "lsp/diagnostics.h"

#include <string_view>

#include "authoring/catalogue.h"
#include "authoring/report.h"
#include "authoring/source_texts.h"
#include "line_reader/field_stream.h"
#include "lsp/line_fields.h"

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

// A mistyped keyword's message names the keyword meant ("... did you mean
// 'segnale'?"): the fix puts it in place of the field.
void add_keyword_fix(SourceDiagnostic& d) {
  constexpr std::string_view kAsk = "did you mean '";
  const size_t ask = d.message.rfind(kAsk);
  if (ask == std::string::npos || !d.message.ends_with("'?")) return;
  const size_t start = ask + kAsk.size();
  const std::string keyword = d.message.substr(start, d.message.size() - 2 - start);
  d.fixes.push_back({"Replace with '" + keyword + "'", d.place.range, keyword});
}

// Values given one too many on a line that holds one comma between digits:
// a decimal comma split a value in two. The fix writes the whole number the
// build would read for it with a decimal point.
void add_decimal_comma_fix(SourceDiagnostic& d, const std::string& bytes) {
  const auto line = static_cast<size_t>(d.place.range.start.line);
  const std::string_view text = split_lines(bytes)[line];
  const std::vector<LineField> fields = fields_of(text);
  const EntrySpec* entry = find_any_entry(fields[0].text);
  if (entry == nullptr || fields.size() != entry->values.size() + 2) return;
  auto digit = [&](size_t i) { return text[i] >= '0' && text[i] <= '9'; };
  size_t comma = 0;
  for (size_t i = 1; i + 1 < text.size(); ++i) {
    if (text[i] != ',' || !digit(i - 1) || !digit(i + 1)) continue;
    if (comma != 0) return;  // more than one: which was meant is unclear
    comma = i;
  }
  if (comma == 0) return;
  size_t start = comma;
  size_t end = comma + 1;
  while (start > 0 && digit(start - 1)) --start;
  while (end < text.size() && digit(end)) ++end;
  if (start > 0 && text[start - 1] == '-') --start;
  std::string decimal(text.substr(start, end - start));
  decimal[comma - start] = '.';
  const std::string whole = std::to_string(FieldStream(decimal).i32());
  const std::string written(text.substr(start, end - start));
  const auto at = static_cast<int64_t>(line);
  d.fixes.push_back({"Write " + written + " as the whole number " + whole,
                     {{at, static_cast<int64_t>(start)}, {at, static_cast<int64_t>(end)}},
                     whole});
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
  if (from.rule == "near-keyword") add_keyword_fix(d);
  if (from.rule == "too-many-values" && d.message.find("decimal comma") != std::string::npos) {
    add_decimal_comma_fix(d, d.place.file == Role::kLine ? s.line : s.service);
  }
  return d;
}

}  // namespace

std::vector<SourceDiagnostic> diagnostics_of(const PairBuild& result, const std::string* line,
                                             const std::string* service) {
  const Build& b = result.build;
  static const std::string kNone;
  const Sources s{file_of(Source::kLineDescription, b.paths),
                  file_of(Source::kServiceDescription, b.paths), line ? *line : kNone,
                  service ? *service : kNone};
  SourceTexts texts;
  if (line) texts.push_back({s.line_file, *line});
  if (service) texts.push_back({s.service_file, *service});
  std::vector<Diagnostic> found = check_diagnostics(b, texts);
  if (!result.integrity_failure.empty()) {
    // " Errore n. 1250": the number says which reserved field was filled.
    const std::string& shown = result.integrity_failure;
    found.push_back(integrity_diagnostic(b, shown.substr(shown.find_last_of(' ') + 1)));
  }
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

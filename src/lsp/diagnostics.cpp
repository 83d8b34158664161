#include "lsp/diagnostics.h"

#include <string_view>

#include "model/build_status.h"
#include "platform/cp1252.h"

namespace brevanto::lsp {
namespace {

// The non-blank extent of line `line` (from 1; 0 or a line past the end
// means the first line), as a range of the protocol.
Range line_range(const std::string& bytes, int32_t line) {
  const std::vector<std::string_view> lines = split_lines(bytes);
  const size_t index = (line >= 1 && static_cast<size_t>(line) <= lines.size()) ? line - 1 : 0;
  const std::string_view text = lines[index];
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) {
    return {{static_cast<int64_t>(index), 0}, {static_cast<int64_t>(index), 0}};
  }
  const size_t last = text.find_last_not_of(" \t") + 1;
  // One byte of Windows-1252 is one UTF-16 unit of the editor's text.
  return {{static_cast<int64_t>(index), static_cast<int64_t>(first)},
          {static_cast<int64_t>(index), static_cast<int64_t>(last)}};
}

Role role_of_source(Source source) {
  // The placement pass works on the service description's objects.
  return (source == Source::kServiceDescription || source == Source::kTrack) ? Role::kService
                                                                             : Role::kLine;
}

std::string rejection_message(const BuildStatus& status) {
  std::string text(meaning_of(status.code));
  if (text.empty()) text = "rejected";
  if (!status.cause.empty()) text += ": " + status.cause;
  text += " (code " + std::to_string(status.code);
  if (status.source == Source::kTrack) text += ", cell " + std::to_string(status.line);
  if (has_position(status.code)) text += ", at " + std::to_string(status.position) + " m";
  return text + ")";
}

// A warning about a mistyped keyword names the field and the keyword meant:
// "'segnal' is no keyword and is ignored; did you mean 'segnale'?". The
// diagnostic then covers that field, with the keyword as its fix.
void mark_near_keyword(SourceDiagnostic& d, const std::string& bytes) {
  constexpr std::string_view kMiddle = "' is no keyword and is ignored; did you mean '";
  const std::string& m = d.message;
  const size_t middle = m.find(kMiddle);
  if (m.empty() || m[0] != '\'' || middle == std::string::npos || !m.ends_with("'?")) return;
  const std::string field = m.substr(1, middle - 1);
  const size_t keyword_start = middle + kMiddle.size();
  const std::string keyword = m.substr(keyword_start, m.size() - 2 - keyword_start);
  const std::string_view text = split_lines(bytes)[static_cast<size_t>(d.place.range.start.line)];
  const std::string written = utf8_to_cp1252(field).value_or(field);
  const size_t column = text.find(written);
  if (column == std::string_view::npos) return;
  d.code = "near-keyword";
  d.place.range.start.character = static_cast<int64_t>(column);
  d.place.range.end.character = static_cast<int64_t>(column + written.size());
  d.fixes.push_back({"Replace with '" + keyword + "'", d.place.range, keyword});
}

}  // namespace

std::vector<SourceDiagnostic> diagnostics_of(const PairBuild& result, const std::string& line,
                                             const std::string& service) {
  const Build& b = result.build;
  auto bytes_of = [&](Role role) -> const std::string& {
    return role == Role::kLine ? line : service;
  };
  std::vector<SourceDiagnostic> out;
  for (const Diagnostic& warning : b.warnings) {
    SourceDiagnostic d;
    d.place.file = role_of_source(warning.source);
    const int32_t at = warning.source == Source::kTrack ? 0 : warning.line;
    d.place.range = line_range(bytes_of(d.place.file), at);
    d.severity = Severity::kWarning;
    d.code = "warning";
    d.message = warning.message;
    if (warning.source == Source::kTrack)
      d.message += " (cell " + std::to_string(warning.line) + ")";
    mark_near_keyword(d, bytes_of(d.place.file));
    out.push_back(std::move(d));
  }
  if (b.status.code != 0) {
    SourceDiagnostic d;
    d.place.file = role_of_source(b.status.source);
    const int32_t at = b.status.source == Source::kTrack ? 0 : b.status.line;
    d.place.range = line_range(bytes_of(d.place.file), at);
    d.code = static_cast<int>(b.status.code);
    d.message = rejection_message(b.status);
    out.push_back(std::move(d));
  }
  if (!result.integrity_failure.empty()) {
    SourceDiagnostic d;
    d.place.range = line_range(line, 0);
    d.code = "integrity";
    d.message = "an integrity check failed:" + result.integrity_failure +
                "; nothing compiled would be written";
    out.push_back(std::move(d));
  }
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

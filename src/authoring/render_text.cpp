/*
 * Formats one diagnostic as compiler-style text: a headline with place, severity and message, then
 * the source line with a caret run under the field, then the same for each note. Source bytes are
 * looked up in SourceTexts and taken as CP1252, which is converted to UTF-8 only for display.
 */
#include "authoring/render_text.h"

#include <algorithm>

#include "platform/cp1252.h"

namespace brevanto {
namespace {

std::string place(const Location& at) {
  std::string text = at.file;
  if (at.line > 0) text += ":" + std::to_string(at.line);
  // A column is printed only after a known line.
  if (at.line > 0 && at.column > 0) text += ":" + std::to_string(at.column);
  return text;
}

// The source line and a caret under columns `column` to `end_column` - 1.
std::string excerpt(const Location& at, const SourceTexts& sources) {
  const SourceText* source = find_text(sources, at.file);
  if (source == nullptr || at.line <= 0 || at.column <= 0) return "";
  std::string line(source_line(*source, at.line));
  // Tabs become single blanks so that each byte is one column; CP1252 has one byte per character,
  // so the caret stays under the field after conversion.
  std::replace(line.begin(), line.end(), '\t', ' ');
  const std::string number = std::to_string(at.line);
  const std::string gutter(number.size() + 1, ' ');
  std::string text = " " + number + " | " + cp1252_to_utf8(line) + "\n";
  // At least one mark: column 3 with end_column 7 gives two blanks and "^~~~"; an empty or
  // reversed range gives a lone "^".
  const int32_t width = std::max(1, at.end_column - at.column);
  text += gutter + " | " + std::string(static_cast<size_t>(at.column - 1), ' ') + "^" +
          std::string(static_cast<size_t>(width - 1), '~') + "\n";
  return text;
}

std::string headline(const Location& at, Severity severity, const std::string& message) {
  return place(at) + ": " + std::string(severity_name(severity)) + ": " + message;
}

}  // namespace

std::string_view severity_name(Severity severity) {
  switch (severity) {
    case Severity::kError:
      return "error";
    case Severity::kWarning:
      return "warning";
    case Severity::kNote:
      return "note";
  }
  // Reached only for a value outside the three enumerators, which is shown as an error.
  return "error";
}

std::string render_text(const Diagnostic& d, const SourceTexts& sources) {
  std::string text = headline(d.location, d.severity, d.message);
  if (d.severity == Severity::kWarning) text += " [" + d.rule + "]";
  text += "\n" + excerpt(d.location, sources);
  for (const Note& note : d.notes) {
    text += headline(note.location, Severity::kNote, note.message) + "\n";
    text += excerpt(note.location, sources);
  }
  return text;
}

}  // namespace brevanto

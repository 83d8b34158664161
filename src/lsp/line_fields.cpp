/*
 * Cuts a line into comma-separated fields, with double quotes guarding commas, and uses those
 * fields to find the field at a column and the section a line stands in. section_of_line cuts
 * earlier lines with fields_of to find the first header after "[generale]".
 */
#include "lsp/line_fields.h"

#include "line_reader/keywords.h"

namespace brevanto::lsp {

std::vector<LineField> fields_of(std::string_view line) {
  std::vector<LineField> fields;
  size_t start = 0;
  bool quoted = false;
  // The pass at i == size closes the last field, so "" gives one empty field and "a," gives two.
  for (size_t i = 0; i <= line.size(); ++i) {
    if (i < line.size() && line[i] == '"') quoted = !quoted;
    if (i < line.size() && (quoted || line[i] != ',')) continue;
    size_t first = start;
    size_t last = i;
    while (first < last && (line[first] == ' ' || line[first] == '\t')) ++first;
    while (last > first && (line[last - 1] == ' ' || line[last - 1] == '\t')) --last;
    fields.push_back({line.substr(first, last - first), first, last, i});
    start = i + 1;
  }
  return fields;
}

size_t field_at(const std::vector<LineField>& fields, size_t column) {
  for (size_t i = 0; i < fields.size(); ++i) {
    if (column <= fields[i].separator) return i;
  }
  // A column past the last separator falls in the last field; fields_of never returns an empty
  // list.
  return fields.size() - 1;
}

bool is_header(std::string_view field) {
  return field.size() >= 2 && field.front() == '[' && field.find(']') != std::string_view::npos;
}

std::optional<Section> section_of_line(Role role, const std::vector<std::string_view>& lines,
                                       size_t index) {
  size_t opened = lines.size();
  for (size_t i = 0; i < lines.size() && opened == lines.size(); ++i) {
    // "[generale]" is found without regard to letter case, and opened stays lines.size() when no
    // line holds it.
    if (has_nocase(lines[i], "[generale]")) opened = i;
  }
  if (index <= opened || opened == lines.size()) return std::nullopt;
  if (role == Role::kService) return Section::kService;
  for (size_t i = opened + 1; i < index; ++i) {
    const std::string_view first = fields_of(lines[i])[0].text;
    // In the line description, the first header after "[generale]" whose first field does not
    // start with "-" begins the body.
    if (!first.starts_with("-") && has(first, "[") && has(first, "]")) return Section::kBody;
  }
  return Section::kGeneral;
}

}  // namespace brevanto::lsp

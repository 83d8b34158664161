#pragma once
// A source line cut into its fields, as authors see them: the keyword field
// first, its values after it. Columns are bytes of Windows-1252, which are
// UTF-16 units of the editor's text.
#include <optional>
#include <string_view>
#include <vector>

#include "authoring/catalogue.h"
#include "lsp/files.h"

namespace brevanto::lsp {

struct LineField {
  std::string_view text;  // without the blanks around it
  size_t start = 0;       // columns of the text
  size_t end = 0;
  size_t separator = 0;  // column of the comma after it, or the line's length
};

// Cut at commas; a double quote runs to the next one, commas included, as the
// field stream reads it. A line always has at least one field.
std::vector<LineField> fields_of(std::string_view line);

// The field that column `column` falls in (a column at a field's comma
// belongs to the field before it).
size_t field_at(const std::vector<LineField>& fields, size_t column);

// Where line `index` of a source stands: the line description's general
// section (up to its first header after "[generale]") or body, the service
// description; nothing before "[generale]", where nothing is read.
std::optional<Section> section_of_line(Role role, const std::vector<std::string_view>& lines,
                                       size_t index);

// A section header: "[curve]" and the like.
bool is_header(std::string_view field);

}  // namespace brevanto::lsp

#pragma once
// The small rules both readers share about where entries stand: the field
// that opens a description, the comment fields passed over before a keyword
// field, and the header that closes the line description's general section.
// The readers, the warnings' walk and the editor's help all use these, so a
// change to one of them is a change to every reading of the sources.
#include <string_view>

#include "line_reader/keywords.h"

namespace brevanto {

// Everything up to and including the first field that holds this (letter case
// ignored) is passed over; a description without one sets nothing.
constexpr std::string_view kStartMarker = "[generale]";

inline bool opens_description(std::string_view field) {
  return has_nocase(field, kStartMarker);
}

// A field holding "-" anywhere is a comment where a keyword field is expected.
inline bool is_comment(std::string_view field) {
  return has(field, "-");
}

// How many comment fields in a row are passed over before a keyword field:
// ten in the general section, two after it and in the service description.
// The next field is taken as the keyword field whatever it holds.
constexpr int kGeneralCommentSkips = 10;
constexpr int kCommentSkips = 2;

// A section header such as "[curve]": a field holding both brackets that does
// not begin with "-" (a comment that happens to hold brackets). The first one
// after the start marker closes the general section; later ones change
// nothing.
inline bool is_section_header(std::string_view field) {
  const size_t start = field.find_first_not_of(" \t");
  if (start != std::string_view::npos && field[start] == '-') return false;
  return has(field, "[") && has(field, "]");
}

}  // namespace brevanto

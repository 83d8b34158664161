#pragma once
// Keywords written in another language: "signal" for "segnale". The reader
// ignores such a field as it ignores any word it does not know; the walk for
// warnings names the keyword meant, as it does for a mistyped one.
#include <optional>
#include <string>
#include <string_view>

#include "authoring/catalogue.h"

namespace brevanto {

// The warning for a field that is (letter case aside, within one edit) a word
// of another language for an entry of `section`, or nothing. `curves`: the
// curves are read (the geometry is built).
std::optional<std::string> foreign_keyword_warning(std::string_view field, Section section,
                                                   bool curves);

}  // namespace brevanto

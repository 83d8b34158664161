#pragma once
// The compiler form of a diagnostic, as GCC and Clang print it:
//   FILE:LINE:COLUMN: error: MESSAGE
//    LINE | the source line
//         | ^~~~~ under the field
//   FILE:LINE:COLUMN: note: MESSAGE
//   ...
// A warning ends with its rule in brackets, for `scenario-tool explain`. The
// source line is shown in UTF-8 when its bytes are at hand, tabs as blanks.
#include <string>

#include "authoring/diagnostic.h"
#include "authoring/source_texts.h"

namespace brevanto {

std::string render_text(const Diagnostic& d, const SourceTexts& sources);

}  // namespace brevanto

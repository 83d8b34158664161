#pragma once
// Diagnostics for programs: plain JSON, and SARIF 2.1.0 as code-scanning
// services read it (one result per diagnostic, with its rule id, level,
// message, region and the notes as related locations).
#include <string>
#include <vector>

#include "authoring/diagnostic.h"

namespace brevanto {

// {"diagnostics": [{"severity", "file", "line", "column", "end_column",
//  "rule", "message", "notes": [{"file", "line", "column", "end_column",
//  "message"}], "more_like_this"}]}; unknown lines and columns are 0;
// more_like_this counts the diagnostics of the same kind left out after it.
std::string render_json(const std::vector<Diagnostic>& diagnostics);

std::string render_sarif(const std::vector<Diagnostic>& diagnostics);

}  // namespace brevanto

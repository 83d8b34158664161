#pragma once
// Reports a build's rejection and warnings in the usual compiler form:
//   FILE:LINE: error: MEANING (code CODE, at POSITION m)
//   FILE:LINE: warning: MESSAGE
// The placement pass's codes point at the track file's cell instead:
//   FILE: error: MEANING (code CODE, cell C, at POSITION m)
#include <string>

#include "model/build.h"

namespace brevanto {

std::string format_rejection(const BuildStatus& status, const ScenarioPaths& paths);
std::string format_warning(const Diagnostic& warning, const ScenarioPaths& paths);

}  // namespace brevanto

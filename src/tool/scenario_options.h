#pragma once
// The scenario a command works on, from --dir, --name and --code: checked
// before anything is read or written, so that NAME and CODE can only name the
// scenario's own files in DIR.
#include <string>

#include "model/build.h"
#include "tool/options.h"

namespace brevanto {

struct ScenarioOptions {
  std::string folder;             // DIR, "." by default
  ScenarioIdentity names;         // NAME and CODE as given (UTF-8), for the file names
  ScenarioIdentity windows_1252;  // the same in Windows-1252, for the slots and codes
  ScenarioPaths paths;
};

// UsageError, saying which rule was broken, when DIR is empty or NAME and
// CODE break a rule of identity_problem (the documents aside) or cannot be
// written in Windows-1252.
ScenarioOptions scenario_options(const Options& options);

}  // namespace brevanto

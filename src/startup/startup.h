#pragma once
// Start-up: the installer's whole run, in its fixed order.
#include <string>

#include "model/build.h"
#include "platform/console.h"
#include "platform/file_system.h"

namespace brevanto {

// Exit statuses of the programs.
constexpr int kExitOk = 0;
constexpr int kExitErrore = 1;     // an integrity check failed (`errore`)
constexpr int kExitRejected = 2;   // the build recorded a data rejection
constexpr int kExitFileError = 3;  // the file system refused an operation
constexpr int kExitUsage = 64;     // scenario-tool: bad command line

// The files of the embedded scenario in `folder`, under the names the system
// gives them.
ScenarioPaths installer_paths(const std::string& folder);

// Installs the embedded scenario into `folder` and returns the exit status.
int run_installer(FileSystem& fs, Console& console, const std::string& folder);

}  // namespace brevanto

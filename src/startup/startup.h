#pragma once
// Start-up: the installer's whole run, in its fixed order.
#include <string>

#include "platform/console.h"
#include "platform/file_system.h"

namespace brevanto {

// Exit statuses of the programs.
constexpr int kExitOk = 0;
constexpr int kExitErrore = 1;     // an integrity check failed (`errore`)
constexpr int kExitRejected = 2;   // the build recorded a data rejection
constexpr int kExitFileError = 3;  // the file system refused an operation
constexpr int kExitUsage = 64;     // scenario-tool: bad command line

// Installs the embedded scenario into `folder` and returns the exit status.
int run_installer(FileSystem& fs, Console& console, const std::string& folder);

}  // namespace brevanto

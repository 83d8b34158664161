#pragma once
// Start-up: the installer's whole run, in its fixed order.
#include <string>

#include "model/scenario_texts.h"
#include "platform/console.h"
#include "platform/file_system.h"

namespace brevanto {

// Exit statuses of the programs.
constexpr int kExitOk = 0;
constexpr int kExitErrore = 1;     // an integrity check failed (`errore`)
constexpr int kExitRejected = 2;   // the build recorded a data rejection
constexpr int kExitFileError = 3;  // the file system refused an operation
constexpr int kExitUsage = 64;     // scenario-tool: bad command line

// Installs the scenario of the texts into `folder` and returns the exit
// status; without texts, the embedded scenario. The texts must be free of
// faults (sources/text_writer.h: first_text_fault).
int run_installer(FileSystem& fs, Console& console, const std::string& folder,
                  const ScenarioTexts& texts);
int run_installer(FileSystem& fs, Console& console, const std::string& folder);

// The installer's start: reads its own executable at `executable` and
// installs the scenario of the package it is into `folder`, or the embedded
// scenario when nothing is appended to its image. A damaged package is
// refused with exit status 3 before anything is written.
int start_installer(FileSystem& fs, Console& console, const std::string& executable,
                    const std::string& folder);

}  // namespace brevanto

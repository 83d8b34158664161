#pragma once
// Start-up: the installer's whole run, in its fixed order.
#include <optional>
#include <string>
#include <string_view>

#include "model/build.h"
#include "model/scenario_texts.h"
#include "package/package_reader.h"
#include "platform/console.h"
#include "platform/file_system.h"

namespace brevanto {

// Exit statuses of the programs.
constexpr int kExitOk = 0;
constexpr int kExitErrore = 1;     // an integrity check failed (`errore`)
constexpr int kExitRejected = 2;   // the build recorded a data rejection
constexpr int kExitFileError = 3;  // the file system refused an operation
constexpr int kExitUsage = 64;     // scenario-tool: bad command line

// The files of a scenario of that identity in `folder`, under the names the
// system gives them.
ScenarioPaths installer_paths(const std::string& folder, const ScenarioIdentity& identity);

// Installs the scenario of the texts into `folder` and returns the exit
// status; without texts, the embedded scenario. The texts must be free of
// faults (sources/text_writer.h: first_text_fault).
int run_installer(FileSystem& fs, Console& console, const std::string& folder,
                  const ScenarioTexts& texts);
int run_installer(FileSystem& fs, Console& console, const std::string& folder);

// The scenario the installer's own executable carries: the texts of the
// package it is, or the embedded texts when nothing is appended to its image
// and its mark (`own_mark`, the bytes of the block as the running program
// holds it; package_mark.h) is empty. A damaged package, or an executable
// that cannot be read, is refused: the message is shown and `refused` holds
// exit status 3.
struct OwnScenario {
  PackageReading package;  // owns a payload's bytes
  std::optional<int> refused;
  ScenarioTexts texts() const;
};
OwnScenario own_scenario(uint64_t size, const ReadPart& read, std::string_view own_mark,
                         Console& console);
// The same for the executable file at `path` on the disk.
OwnScenario own_scenario(const std::string& path, std::string_view own_mark, Console& console);

// The installer's start on a given file system (memory in tests): the own
// scenario of the executable of `size` bytes, installed into `folder`, or its
// refusal before anything is written.
int start_installer(FileSystem& fs, Console& console, uint64_t size, const ReadPart& read,
                    std::string_view own_mark, const std::string& folder);

}  // namespace brevanto

#pragma once
// The build of one scenario's pair of sources, wholly in memory: the texts
// come from the editor or the disk, and the build stops before its writing
// step, so nothing reaches the disk and no compiled file is encoded.
#include <optional>
#include <string>

#include "model/build.h"

namespace brevanto::lsp {

// The two sources as the build reads them (Windows-1252 bytes); nothing for
// a file that exists neither in the editor nor on the disk.
struct PairTexts {
  std::string folder;
  std::string name;  // UTF-8, as in the file names
  std::string code;
  std::optional<std::string> line;
  std::optional<std::string> service;
};

struct PairBuild {
  Build build;
  std::string integrity_failure;  // what `errore` showed, e.g. " Errore n. 1250"
  std::string integrity_number;   // the number it showed, "1250"
};

// Runs the build in memory with the geometry flag, as `scenario-tool check` does.
PairBuild build_pair(const PairTexts& texts);

}  // namespace brevanto::lsp

#pragma once
// The two scenarios the benchmarks measure: the embedded one and a generated
// one on the longest line the format allows.
#include <memory>
#include <string>

#include "model/build.h"
#include "platform/memory_file_system.h"

namespace brevanto::bench {

enum class Scenario { kEmbedded, kLarge };

struct Sources {
  ScenarioIdentity identity;
  std::string line_description;
  std::string service_description;
};

// Made once and kept for the whole run.
const Sources& sources(Scenario scenario);

// A fresh build of `scenario` on a file system in memory that holds its two
// text sources, as the build finds them.
struct Workspace {
  Build b;
  MemoryFileSystem fs;
};
std::unique_ptr<Workspace> workspace(Scenario scenario);

// Puts the two text sources back (the readers delete them).
void restore_sources(Workspace& w, Scenario scenario);

// The build of `scenario` after the given stage, with or without the grid.
enum class Stage { kLineRead, kBothRead, kFinished };
const Build& built(Scenario scenario, Stage stage, bool geometry);

}  // namespace brevanto::bench

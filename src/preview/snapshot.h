#pragma once
// What the preview shows of one scenario at one moment: the build of its two
// text sources in memory, the diagnostics, the picture and the state the page
// reads, made once for every save.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/build.h"
#include "plan/plan.h"

namespace brevanto {

// One diagnostic as the page lists it.
struct PreviewDiagnostic {
  std::string severity;  // "error" or "warning"
  Source source = Source::kNone;
  std::string file;  // as the user named it, "" when it is no file
  int32_t line = 0;  // 0 when unknown; the cell for Source::kTrack
  std::string message;
  std::string text;             // the whole diagnostic, as the command line prints it
  std::optional<double> metre;  // where on the line, when known
};

// The two text sources as read from the disk (Windows-1252); a source that
// could not be read holds nothing and says why.
struct PreviewSources {
  std::optional<std::string> line_description, service_description;
  std::string unreadable;  // the reading's error message, if any
};

// Turns a finished build of the sources into its diagnostics, in the tool's
// own wording.
using DiagnosticsOf =
    std::function<std::vector<PreviewDiagnostic>(const Build&, const PreviewSources&)>;

struct Snapshot {
  uint64_t version = 0;
  PreviewSources texts;               // as built (Windows-1252)
  std::vector<SourcePlace> entry_of;  // for each cell, the entry of its object, if any
  PlanInput plan;
  bool drawable = false;  // the build got as far as a track
  std::string state_json;
  std::string whole_svg;  // the picture of the default stretch, made up front
  std::vector<std::string> line_lines, service_lines;  // the sources in UTF-8, line by line
};

// What the object in `cell` is, as JSON: the entry that put it there, its
// place, and each of the entry's values by name, unit, value and meaning;
// nothing when no entry put an object there.
std::optional<std::string> object_json(const Snapshot& snap, int64_t cell);

// Builds the sources in memory (nothing touches the disk) and makes
// everything the page asks for.
Snapshot make_snapshot(uint64_t version, const ScenarioIdentity& identity,
                       const ScenarioPaths& paths, const PreviewSources& texts,
                       const DiagnosticsOf& diagnostics_of);

}  // namespace brevanto

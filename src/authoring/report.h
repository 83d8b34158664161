#pragma once
// A build's outcome as diagnostics: the warnings the readers recorded, in the
// order they were found, then the rejection, each in the author's terms and
// at the FILE:LINE:COLUMN of the entry concerned, with notes for the entries
// it involves (the occupant of a cell, the entry that filled a reserved field).
#include <string>
#include <vector>

#include "authoring/diagnostic.h"
#include "authoring/source_texts.h"
#include "model/build.h"

namespace brevanto {

// A path as diagnostics show it (without the "./" of the working directory).
std::string shown_path(const std::string& path);

// The file a place of `source` lies in.
std::string file_of(Source source, const ScenarioPaths& paths);

// The warnings and the rejection of a finished build.
std::vector<Diagnostic> build_diagnostics(const Build& b, const SourceTexts& sources);

// The warnings beyond the readers' own checks, over the whole of both
// sources; independent of the build, so it may run while the build does.
std::vector<Diagnostic> lint_scenario(const ScenarioPaths& paths, bool geometry,
                                      const SourceTexts& sources);

// Everything `check` and `build` say: the warnings of the whole of both
// sources (the readers' own and `lint`), in the order of the files and
// lines, then the rejection.
std::vector<Diagnostic> check_diagnostics(const Build& b, const SourceTexts& sources,
                                          std::vector<Diagnostic> lint);
std::vector<Diagnostic> check_diagnostics(const Build& b, const SourceTexts& sources);

// The rejection alone (none when the code is 0).
std::vector<Diagnostic> rejection_diagnostics(const Build& b, const SourceTexts& sources);

// Why an integrity check (" Errore n. 1250" or 1251) failed: the entry that
// put a value into the field the build reserves, and what to change.
Diagnostic integrity_diagnostic(const Build& b, const std::string& number);

}  // namespace brevanto

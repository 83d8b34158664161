#pragma once
// `memorizza_percorso`: the build, from the text sources to the three
// compiled files, as its reading and checking steps followed by its writing
// step; and the build in memory, which stops before the writing.
#include <optional>
#include <string>

#include "model/build.h"
#include "platform/console.h"
#include "platform/file_system.h"

namespace brevanto {

// Runs the build on the text sources named by b.paths. A non-zero flag also
// builds and writes the geometry file. Data rejections end up in b.status;
// an integrity failure calls `errore` (ProgramEnd); a file-system failure
// while writing throws FileError.
void memorizza_percorso(Build& b, FileSystem& fs, Console& console, int32_t flag);

// The reading and checking steps: the flag kept, the status and the slots
// reset, both sources read (the readers delete them from `fs`), the cab codes
// placed and the integrity fields written, which may call `errore`. Returns
// whether there is a track to write.
bool read_and_finish(Build& b, FileSystem& fs, Console& console, int32_t flag);

// The writing step: the geometry file when b.geometry_flag asks for it, then
// the slot file, then the track file.
void write_compiled_files(const Build& b, FileSystem& fs);

// The two text sources as the build reads them (Windows-1252 bytes); nothing
// for a source that does not exist.
struct SourcePair {
  std::optional<std::string> line_description;
  std::optional<std::string> service_description;
};

// What a build in memory leaves besides its Build.
struct MemoryBuildEnd {
  std::optional<ProgramEnd> integrity_failure;  // when `errore` ended the build
  SourcePair left;                              // the sources the readers did not delete
  bool service_read = false;                    // the service reader read its source
};

// The build without its writing step, for everything that needs a build's
// outcome but not its files (`check`, the language server, the preview, the
// tests, the fuzzers): nothing is encoded, not even the geometry a non-zero
// flag makes the readers compute. b.identity and b.paths name the scenario;
// what `errore` shows goes to `console`.
MemoryBuildEnd build_in_memory(Build& b, const SourcePair& sources, Console& console, int32_t flag);
// The same with what `errore` shows dropped.
MemoryBuildEnd build_in_memory(Build& b, const SourcePair& sources, int32_t flag);

}  // namespace brevanto

/*
 * Runs a build in two phases: read_and_finish resets the Build, reads both sources through
 * memorizza_dati, places cab codes and writes the integrity fields; write_compiled_files then
 * encodes the output files. memorizza_percorso chains both over a given file system, writing only
 * when there is a track. build_in_memory instead loads the sources into a MemoryFileSystem, runs
 * only the first phase, catches an integrity ProgramEnd and reports which sources the readers left
 * behind.
 */
#include "finish/build.h"

#include <sstream>

#include "finish/cab_codes.h"
#include "finish/encoders.h"
#include "finish/identification.h"
#include "platform/memory_file_system.h"
#include "service_reader/reading.h"

namespace brevanto {

bool read_and_finish(Build& b, FileSystem& fs, Console& console, int32_t flag) {
  b.geometry_flag = flag;
  // Every result of an earlier run is cleared first, so a reused Build carries no slots, placed
  // objects, kilometre readings or failure from before.
  b.status.code = kNoRejection;
  for (ScenarioSlot& slot : b.slots) slot = ScenarioSlot{};
  b.placed.clear();
  b.km_read = {};
  b.status.failure = {};
  memorizza_dati(b, fs);
  // Without a track array (the reading ended before any line length) there is
  // nothing to finish and nothing to write.
  if (!b.has_track) return false;
  // Cab codes go onto the track before write_integrity, which may end the run with ProgramEnd;
  // true therefore means both steps finished.
  place_cab_codes(b);
  write_integrity(b, console);
  return true;
}

void write_compiled_files(const Build& b, FileSystem& fs) {
  // The geometry file is written only for a non-zero flag, and before the slot and track files.
  if (b.geometry_flag != 0) {
    fs.write(b.paths.geometry_file, [&](OutputFile& out) { encode_geometry_file(b, out); });
  }
  fs.write(b.paths.slot_file, [&](OutputFile& out) { encode_slot_file(b, out); });
  fs.write(b.paths.track_file, [&](OutputFile& out) { encode_track_file(b, out); });
}

void memorizza_percorso(Build& b, FileSystem& fs, Console& console, int32_t flag) {
  // With no track, read_and_finish returns false and no file is written.
  if (read_and_finish(b, fs, console, flag)) write_compiled_files(b, fs);
}

MemoryBuildEnd build_in_memory(Build& b, const SourcePair& sources, Console& console,
                               int32_t flag) {
  MemoryFileSystem fs;
  if (sources.line_description) {
    fs.files()[b.paths.line_description] = *sources.line_description;
  }
  if (sources.service_description) {
    fs.files()[b.paths.service_description] = *sources.service_description;
  }
  MemoryBuildEnd end;
  // The hook never injects a failure, since it returns no message; it only records that the
  // service description was read.
  fs.set_fault([&](const std::string& operation, const std::string& path) {
    if (operation == "read" && path == b.paths.service_description) end.service_read = true;
    return std::optional<std::string>{};
  });
  // Only ProgramEnd is caught here; any other exception leaves build_in_memory. The result of
  // read_and_finish is not needed because nothing is written.
  try {
    read_and_finish(b, fs, console, flag);
  } catch (const ProgramEnd& e) {
    end.integrity_failure = e;
  }
  // The readers delete what they read, so the files still present after the build are the ones
  // they left; a source never given stays empty in `left`.
  for (const auto& [path, bytes] : fs.files()) {
    if (path == b.paths.line_description) end.left.line_description = bytes;
    if (path == b.paths.service_description) end.left.service_description = bytes;
  }
  return end;
}

MemoryBuildEnd build_in_memory(Build& b, const SourcePair& sources, int32_t flag) {
  // The console writes into local streams that are dropped on return.
  std::ostringstream out, err;
  Console console{out, err};
  return build_in_memory(b, sources, console, flag);
}

}  // namespace brevanto

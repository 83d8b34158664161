#pragma once
// Runs the whole build in memory on given text sources and checks what must
// hold after any input. A broken invariant aborts, which the fuzzer reports.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "finish/build.h"
#include "platform/memory_file_system.h"
#include "sources/embedded_scenario.h"
#include "sources/text_writer.h"

namespace brevanto::fuzz {

// An embedded text as the writer puts it on disk.
inline std::string crlf_text(std::string_view utf8) {
  std::string bytes;
  for (const std::string& line : embedded_list(utf8)) {
    if (line == kEndMarker) break;
    bytes += line + "\r\n";
  }
  return bytes;
}

inline void require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

// Walks the slot file record by record; true when it holds exactly 87 records.
inline bool slot_file_parses(std::string_view bytes) {
  size_t at = 0;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (at + 16 > bytes.size()) return false;
    const size_t n = static_cast<unsigned char>(bytes[at + 14]) |
                     (static_cast<size_t>(static_cast<unsigned char>(bytes[at + 15])) << 8);
    at += 34 + n;
  }
  return at == bytes.size();
}

// `flag` asks for the geometry file as start-up does; a fuzzer whose line
// description is fixed may leave it out, since the grid then never changes.
inline void run_build(std::string_view line, std::optional<std::string_view> service,
                      int32_t flag = 1) {
  MemoryFileSystem fs;
  Build b;
  b.identity = {"Brevanto", "L47100"};
  b.paths = scenario_paths("/s", b.identity);
  fs.files()[b.paths.line_description] = std::string(line);
  if (service) fs.files()[b.paths.service_description] = std::string(*service);
  bool service_read = false;
  fs.set_fault([&](const std::string& op, const std::string& path) -> std::optional<std::string> {
    if (op == "read" && path == b.paths.service_description) service_read = true;
    return std::nullopt;
  });
  std::ostringstream out, err;
  Console console{out, err};
  bool ended_by_errore = false;
  try {
    memorizza_percorso(b, fs, console, flag);
  } catch (const ProgramEnd&) {
    ended_by_errore = true;
  }
  auto& files = fs.files();
  const bool compiled = files.count(b.paths.track_file) != 0;
  require(files.count(b.paths.line_description) == 0, "the line description is gone");
  require(!service_read || files.count(b.paths.service_description) == 0,
          "a service description that was read is gone");
  if (service && !service_read) {
    // Only a line reader that stopped early leaves it unread: it then stays,
    // unless the failure handler (code 25) deleted it.
    const BuildError code = b.status.code;
    require(code == kLineLengthOutOfRange || code == kRepetitionStartStep ||
                code == kRepetitionEndStep || code == kRepetitionSystem ||
                code == kIndicationBoardOccupied || code == kSpeedBoardOccupied ||
                code == kReadFailure || code == kNoGeneralSection || code == kCurveOrGeometry,
            "the service description is read unless the line reader stopped early");
    require((files.count(b.paths.service_description) != 0) == (code != kReadFailure),
            "an unread service description stays, unless the reading failed");
  }
  for (const auto& [path, bytes] : files) {
    require(path == b.paths.service_description || path == b.paths.geometry_file ||
                path == b.paths.slot_file || path == b.paths.track_file,
            "the build writes no other file");
  }
  if (!b.has_track || ended_by_errore) {
    require(
        !compiled && files.count(b.paths.slot_file) == 0 && files.count(b.paths.geometry_file) == 0,
        "no compiled file without a track array or after errore");
    return;
  }
  require(compiled, "a track array gives a track file");
  require(files[b.paths.track_file].size() == 15u * (static_cast<size_t>(b.N) + 1),
          "the track file holds N + 1 records");
  require(slot_file_parses(files[b.paths.slot_file]), "the slot file parses as 87 records");
  if (flag == 0) {
    require(files.count(b.paths.geometry_file) == 0, "no geometry file unless asked for");
    return;
  }
  const size_t metres = static_cast<size_t>(b.T) + 1;
  const size_t geometry = files[b.paths.geometry_file].size();
  require(geometry >= 4 * metres && geometry <= 20 * metres,
          "the geometry file holds 2 (T + 1) elements");
}

// What each fuzz target makes of its input; the regression test replays the
// inputs kept under fuzz/regressions/<target> the same way.

// The line description alone, with the embedded service description.
inline void run_line_input(std::string_view input) {
  static const std::string service = crlf_text(embedded::treno);
  run_build(input, service);
}

// The service description after the embedded line description. The line is
// fixed, so its geometry is too: the build leaves the geometry file out, which
// more than doubles the executions a second.
inline void run_service_input(std::string_view input) {
  static const std::string line = crlf_text(embedded::linea);
  run_build(line, input, 0);
}

// Both text sources from one input: the line description up to the first
// NUL byte, the service description after it (absent when there is none).
inline void run_both_input(std::string_view input) {
  const size_t split = input.find('\0');
  if (split == std::string_view::npos) {
    run_build(input, std::nullopt);
  } else {
    run_build(input.substr(0, split), input.substr(split + 1));
  }
}

}  // namespace brevanto::fuzz

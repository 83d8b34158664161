#pragma once
// Runs the whole build in memory on given text sources and checks what must
// hold after any input. A broken invariant aborts, which the fuzzer reports.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "authoring/entry_map.h"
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

// The readers and the entry map read the sources independently: every entry
// the readers took (up to a rejection) is one the map recognised, at the same
// line with the same keyword. A source the walk leaves alone as UTF-16 has no
// entries in the map.
inline void check_entry_map(const Build& b, std::string_view line,
                            std::optional<std::string_view> service, int32_t flag) {
  const std::string line_bytes(line);
  const std::string service_bytes(service.value_or(""));
  std::vector<Diagnostic> warnings;
  const EntryMap map = map_entries(
      LintInput{"line", "service", &line_bytes, service ? &service_bytes : nullptr, flag != 0},
      &warnings);
  bool utf16[2] = {false, false};
  for (const Diagnostic& d : warnings) {
    if (d.encoding == Encoding::kUtf16) utf16[d.location.file == "line" ? 0 : 1] = true;
  }
  size_t next = 0;  // the map is in reading order, as the readers take entries
  for (const TakenEntry& t : b.taken) {
    if (utf16[t.source == Source::kLineDescription ? 0 : 1]) continue;
    bool found = false;
    while (!found && next < map.entries.size()) {
      const MappedEntry& e = map.entries[next++];
      found = e.role == FieldRole::kEntry && e.source == t.source &&
              e.keyword.range.line == t.line && e.catalogued->word == t.word &&
              e.catalogued->also == t.also;
    }
    if (!found) {
      std::fprintf(stderr, "taken: '%.*s' at line %d\n", static_cast<int>(t.word.size()),
                   t.word.data(), t.line);
    }
    require(found, "the entry map recognised every entry the readers took, in their order");
  }
}

// `flag` asks for the geometry file as start-up does; a fuzzer whose line
// description is fixed may leave it out, since the grid then never changes.
// The build runs in memory; its writing step then writes what it would have
// written, so that the encoders see every build too.
inline void run_build(std::string_view line, std::optional<std::string_view> service,
                      int32_t flag = 1) {
  Build b;
  b.identity = {"Brevanto", "L47100"};
  b.paths = scenario_paths("/s", b.identity);
  b.keep_taken = true;
  SourcePair sources{std::string(line), std::nullopt};
  if (service) sources.service_description = std::string(*service);
  std::ostringstream out, err;
  Console console{out, err};
  const MemoryBuildEnd end = build_in_memory(b, sources, console, flag);
  check_entry_map(b, line, service, flag);
  require(!end.left.line_description, "the line description is gone");
  require(!end.service_read || !end.left.service_description,
          "a service description that was read is gone");
  if (service && !end.service_read) {
    // Only a line reader that stopped early leaves it unread: it then stays,
    // unless the failure handler (code 25) deleted it.
    const BuildError code = b.status.code;
    require(code == kLineLengthOutOfRange || code == kRepetitionStartStep ||
                code == kRepetitionEndStep || code == kRepetitionSystem ||
                code == kIndicationBoardOccupied || code == kSpeedBoardOccupied ||
                code == kReadFailure || code == kNoGeneralSection || code == kCurveOrGeometry,
            "the service description is read unless the line reader stopped early");
    require(end.left.service_description.has_value() == (code != kReadFailure),
            "an unread service description stays, unless the reading failed");
  }
  if (!b.has_track || end.integrity_failure) return;
  MemoryFileSystem fs;
  write_compiled_files(b, fs);
  auto& files = fs.files();
  for (const auto& [path, bytes] : files) {
    require(
        path == b.paths.geometry_file || path == b.paths.slot_file || path == b.paths.track_file,
        "the build writes no other file");
  }
  require(files.count(b.paths.track_file) != 0, "a track array gives a track file");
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

#pragma once
// The one build object: every piece of state that the routines of the
// build share, passed by reference from step to step. Plain data.
#include <array>
#include <cstdint>
#include <exception>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "model/build_status.h"
#include "model/records.h"

namespace brevanto {

// The scenario's name and code, Windows-1252 bytes, used verbatim in every
// file name and copied into slots 85 and 86.
struct ScenarioIdentity {
  std::string name;
  std::string code;
};

// Names of the files a build reads and writes, in a folder.
struct ScenarioPaths {
  std::string line_description;     // name_linea.txt
  std::string service_description;  // name_code-.txt
  std::string geometry_file;        // name_linea.dat
  std::string slot_file;            // name_code.sim
  std::string track_file;           // name_code.dat
  std::string train_card;           // name_code_scheda_treno.txt
  std::string slowdown_order;       // name_code_rallentamenti.txt
  std::string notes;                // name_code_note.txt
};
ScenarioPaths scenario_paths(const std::string& folder, const ScenarioIdentity& id);

// Where an entry stands: its text source, the line of its keyword field and
// that field's column and width in bytes (0 when unknown); for the track, the
// line is the cell.
struct SourcePlace {
  Source source = Source::kNone;
  int32_t line = 0;
  int32_t column = 0;
  int32_t width = 0;
};

// An object laid into a cell, and the entry that laid it: kept so that a
// diagnostic can name a cell's occupant. The last one for a cell is the one
// that stands there.
struct PlacedObject {
  int64_t cell = 0;
  uint8_t kind = 0;
  int32_t position = 0;  // metres, as the entry gives it
  SourcePlace entry;
};

// A value as the reader took it, and the place of its field.
struct ReadValue {
  int32_t value = 0;
  SourcePlace place;
};

// An entry the readers took: its source, the line of its keyword field and
// the words that recognised it (the second "" when there is none).
struct TakenEntry {
  Source source = Source::kNone;
  int32_t line = 0;
  std::string_view word;
  std::string_view also;
};

// A warning about data that is accepted but almost surely not meant.
struct Warning {
  SourcePlace place;
  std::string rule;  // stable name of the kind of warning
  std::string message;
  // Another object the warning concerns (kind 0 when none): named in a note.
  PlacedObject other;
};

// A run-time failure of the reading: caught once, at the boundary of the
// reading routine, and recorded as code 25 with what it ran into.
struct ReadFailure : std::exception {
  ReadFailure() = default;
  explicit ReadFailure(FailureDetail d) : detail(d) {}
  const char* what() const noexcept override { return "run-time failure while reading"; }
  FailureDetail detail;
};

constexpr int kTunnelTableSize = 81;  // entries 1 to 80 are used

// State the two reading halves share (form-level in the system's design).
struct ReadingState {
  std::string current_field;  // the keyword field last read
  int32_t tunnel_count = 0;
  std::array<int32_t, kTunnelTableSize> tunnel_start{};
  std::array<int32_t, kTunnelTableSize> tunnel_end{};
  int32_t long_tunnel = 0;
  int32_t next_board_slot = kFirstBoardSlot;
  // The text source being read and the line of its last keyword field: where
  // a warning or a run-time failure of the reading points.
  Source source = Source::kNone;
  int32_t line = 0;
  int32_t column = 0;
  int32_t width = 0;
};

struct Build {
  ScenarioIdentity identity;
  ScenarioPaths paths;
  int32_t geometry_flag = 0;  // non-zero: build and write the geometry file

  SlotTable slots;
  bool has_track = false;        // the track array exists once a length was read
  std::vector<TrackCell> track;  // cells 0 to N
  int32_t N = 0;
  int32_t T = 0;  // line length + 7000: the last metre of the grid
  GeometryGrid grid;

  BuildStatus status;
  ReadingState reading;
  std::vector<Warning> warnings;                  // at most kWarningsKept of each kind
  std::map<std::string, int64_t> warning_counts;  // warnings of each kind, kept or not
  std::vector<PlacedObject> placed;               // for diagnostics only; never compiled
  // The kilometre reference points "tre", "due" and "uno" as read, before
  // their ordering moves them among the slots: for diagnostics only.
  std::array<std::array<ReadValue, 3>, 3> km_read{};
  // Every entry the readers took, kept only when asked for (the fuzzer holds
  // the entry map to it); never compiled.
  bool keep_taken = false;
  std::vector<TakenEntry> taken;
};

// Records a rejection; a later one replaces an earlier one.
void reject(Build& b, BuildError code);
void reject_at(Build& b, BuildError code, int32_t position);
// Records a rejection of an object whose cell is occupied.
void reject_occupied(Build& b, BuildError code, int64_t cell);

// Records a warning about the entry being read; `other` names another object
// it concerns. Of one kind only the first kWarningsKept are kept (a flood of
// one mistake would otherwise hold and print gigabytes); warning_counts
// counts them all.
constexpr int64_t kWarningsKept = 100;
void warn(Build& b, std::string rule, std::string message, PlacedObject other = {});

// The rejection just recorded concerns the entry being read.
void locate_rejection(Build& b);

// The readers take the entry whose keyword field is being read, recognised
// by `word` and `also` (string literals); kept when `keep_taken`.
void note_taken(Build& b, std::string_view word, std::string_view also = {});

// The entry being read lays an object of `kind` into `cell`.
void note_placement(Build& b, int64_t cell, uint8_t kind, int32_t position);

// The object standing in `cell` and the entry that laid it (kind 0 when none
// was noted).
PlacedObject occupant(const Build& b, int64_t cell);

// A short English name of a kind of object (`oggetto`): "signal",
// "indication board".
std::string_view object_kind_name(uint8_t kind);

// Names the object standing in `cell` by what it is and where it came from:
// "the signal of line 20, at 5200 m", "the indication board of line 4 of the
// line description, at 425 m" (when it came from another source than
// `reading`), "the cab code point laid by the cab-code pass in cell 22".
std::string describe_occupant(const PlacedObject& other, uint8_t kind, int64_t cell,
                              Source reading);

// The kind of a warning: its rule and its message's ending with the numbers
// left out, so that warnings of one wording (and one suggested keyword) are
// one kind whatever entry they name.
std::string warning_kind(std::string_view rule, std::string_view message);

// Cell i of the track array while reading: an index outside 0..N (or a track
// array that does not exist) is a run-time failure of the reading.
TrackCell& reading_cell(Build& b, int64_t i);

// A value bound for a signed 32-bit field while reading; one that does not
// fit is a run-time failure of the reading.
int32_t fit_i32(int64_t value);

}  // namespace brevanto

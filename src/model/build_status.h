#pragma once
// The build error code and position: the build's record of the last
// rejection of the scenario data. Code 0 means both sources were accepted.
#include <cstdint>
#include <string>
#include <string_view>

namespace brevanto {

// The build error codes, by name; build_status.cpp holds what each means.
// An unscoped enum over the system's integer: the code is still compared and
// shown as the number the system records.
enum BuildError : int32_t {
  kNoRejection = 0,
  kLineLengthOutOfRange = 1,
  kKmReferenceStep = 2,
  kRepetitionStartStep = 3,
  kRepetitionEndStep = 4,
  kRepetitionSystem = 5,
  kIndicationBoardOccupied = 6,
  kCodeLineOccupied = 7,
  kStationPositionStep = 8,
  kStationLengthStep = 9,
  kNoStationSlot = 10,
  kNoRoomBeforeSignal = 11,
  kNoCellAheadOfStart = 12,
  kNoCellForRepeat = 13,
  kOutOfRange = 15,
  kSignalOccupied = 16,
  kWarningBoardOccupied = 17,
  kStartBoardOccupied = 18,
  kEndBoardOccupied = 19,
  kApproachMarkOccupied = 20,
  kSpeedBoardOccupied = 21,
  kStationsTooClose = 22,
  kStopMarkerTooEarly = 24,
  kReadFailure = 25,  // run-time failure of the reading
  kNoLineDescription = 101,
  kNoGeneralSection = 102,
  kCurveOrGeometry = 103,
};

// Which text source a rejection came from, for reporting it at its line.
enum class Source : uint8_t { kNone, kLineDescription, kServiceDescription, kTrack };

// What a run-time failure of the reading (code 25) ran into.
enum class FailureKind : uint8_t {
  kNone,
  kEndOfFile,        // a value read after the last field of the file
  kNumberTooWide,    // a number outside the width of its field: value, low, high
  kOutsideTrack,     // a cell outside the track array: value (the cell), high (N)
  kOutsideGrid,      // a metre past the geometry grid: value (the metre sought), high (the last)
  kTextTooLong,      // a text longer than its field: value (bytes), high
  kTableFull,        // a fixed table has no entry left: value (the entry), high
  kComputedTooWide,  // a value computed from the entry does not fit: value, low, high
  kFile,             // a file operation failed: BuildStatus::cause says which
};

struct FailureDetail {
  FailureKind kind = FailureKind::kNone;
  int64_t value = 0;
  int64_t low = 0;
  int64_t high = 0;
  // The value field that failed (line 0 when the entry's keyword field is the
  // place); for codes 8 and 9 too, the value that breaks the rule.
  int32_t line = 0;
  int32_t column = 0;
  int32_t width = 0;
};

struct BuildStatus {
  BuildError code = kNoRejection;
  int32_t position = 0;  // metres; kept across builds like the form variable it stands for
  // Where the rejected entry stands, for diagnostics: the text source, the
  // line of its keyword field (0 when unknown) and that field's column and
  // width in bytes (0 when unknown), or the cell for the placement pass.
  Source source = Source::kNone;
  int32_t line = 0;
  int32_t column = 0;
  int32_t width = 0;
  // When a file operation failed while reading: the operation, the path and
  // the system's reason, which say more than the code's meaning.
  std::string cause;
  FailureDetail failure;       // for code 25
  int64_t occupied_cell = -1;  // for the occupied-cell codes: the cell refused
};

// What a build error code means, in one line of English ("" for an unknown code).
std::string_view meaning_of(int32_t code);

// Whether a code records a build error position.
bool has_position(int32_t code);

}  // namespace brevanto

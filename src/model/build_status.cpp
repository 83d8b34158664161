/*
 * Describes each build error code: what it means in one line of English, and whether it records a
 * build error position. Both meaning_of and has_position go through one linear search of kCodes.
 * Code 0 and the unused numbers 14 and 23 have no row, so they give "" and false.
 */
#include "model/build_status.h"

#include <array>

namespace brevanto {
namespace {

struct CodeInfo {
  BuildError code;
  bool positioned;
  std::string_view meaning;
};

// One row for each non-zero BuildError, 26 in all. A row added without raising the size will not
// compile. A size raised above the row count leaves value-initialised rows with code 0 and an
// empty meaning, which find(0) would then match.
constexpr std::array<CodeInfo, 26> kCodes{{
    {kLineLengthOutOfRange, false, "line length out of range (above 1000000 m or below 0)"},
    {kKmReferenceStep, false, "a kilometre reference point is not a multiple of 50"},
    {kRepetitionStartStep, false, "cab signal repetition start is not a multiple of 50"},
    {kRepetitionEndStep, false, "cab signal repetition end is not a multiple of 50"},
    {kRepetitionSystem, false, "cab signal repetition keyword holds neither 4 nor 9"},
    {kIndicationBoardOccupied, true, "indication board on an occupied cell"},
    {kCodeLineOccupied, true, "code line on an occupied cell"},
    {kStationPositionStep, true, "station position is not a multiple of 50"},
    {kStationLengthStep, true, "station length is not a multiple of 100"},
    {kNoStationSlot, false, "no slot left for the next station below the board texts"},
    {kNoRoomBeforeSignal, true,
     "no room for a cab code point before a signal near a slowdown warning board"},
    {kNoCellAheadOfStart, true,
     "no free cell for a cab code point ahead of a slowdown start board"},
    {kNoCellForRepeat, true,
     "no free cell for a repeated cab code point or before the signal after a slowdown"},
    {kOutOfRange, true, "position lies beyond the end of the track"},
    {kSignalOccupied, true, "signal on an occupied cell"},
    {kWarningBoardOccupied, true, "slowdown warning board on an occupied cell"},
    {kStartBoardOccupied, true, "slowdown start board on an occupied cell"},
    {kEndBoardOccupied, true, "slowdown end board on an occupied cell"},
    {kApproachMarkOccupied, true, "slowdown approach mark on an occupied cell"},
    {kSpeedBoardOccupied, true, "maximum-speed indicator board on an occupied cell"},
    {kStationsTooClose, true, "station begins less than 350 m after the end of the previous one"},
    {kStopMarkerTooEarly, false, "station stop marker would fall into cell 1 or lower"},
    {kReadFailure, false,
     "run-time failure while reading a text source (a value missing at the end of the file, a "
     "number too large for its field, an entry outside the track, or a file that could not be "
     "read)"},
    {kNoLineDescription, false, "the line description does not exist"},
    {kNoGeneralSection, false, "the line description has no [generale] section"},
    {kCurveOrGeometry, false,
     "curve keyword without class digit, or the line geometry runs past 1000000 m"},
}};

// The first row holding the code wins, so a later duplicate row would never be found.
const CodeInfo* find(int32_t code) {
  for (const CodeInfo& info : kCodes) {
    if (info.code == code) return &info;
  }
  return nullptr;
}

}  // namespace

std::string_view meaning_of(int32_t code) {
  const CodeInfo* info = find(code);
  return info ? info->meaning : std::string_view{};
}

bool has_position(int32_t code) {
  const CodeInfo* info = find(code);
  // A positioned row marks a code whose rejection goes through reject_at with a metre position, or
  // names an occupied cell.
  return info && info->positioned;
}

}  // namespace brevanto

/*
 * Helpers that every step of the build uses on the shared Build: they name the scenario's files,
 * record rejections and warnings, note taken entries and placed objects for diagnostics, and turn
 * a bad cell index or an oversized computed value into a ReadFailure. The reading state's source,
 * line, column and width are the place that warn, locate_rejection and note_placement copy, so a
 * reader must set them before calling these. The placed list is searched newest first, so the last
 * object noted for a cell is the one a diagnostic describes.
 */
#include "model/build.h"

#include <limits>

#include "platform/paths.h"

namespace brevanto {

// The line description and geometry file take the name alone, the others name_code. With name "ro"
// and code "7", the base gives "ro_linea.txt" and the coded files "ro_7-.txt", "ro_7.sim" and
// "ro_7.dat", each joined to the folder.
ScenarioPaths scenario_paths(const std::string& folder, const ScenarioIdentity& id) {
  const std::string base = join_path(folder, id.name);
  const std::string coded = base + "_" + id.code;
  return ScenarioPaths{
      .line_description = base + "_linea.txt",
      .service_description = coded + "-.txt",
      .geometry_file = base + "_linea.dat",
      .slot_file = coded + ".sim",
      .track_file = coded + ".dat",
      .train_card = coded + "_scheda_treno.txt",
      .slowdown_order = coded + "_rallentamenti.txt",
      .notes = coded + "_note.txt",
  };
}

// Setting occupied_cell back to -1 keeps the cell of an earlier occupied-cell rejection from
// standing beside this code. None of these three sets the source place; locate_rejection does
// that.
void reject(Build& b, BuildError code) {
  b.status.code = code;
  b.status.occupied_cell = -1;
}

void reject_at(Build& b, BuildError code, int32_t position) {
  b.status.code = code;
  b.status.position = position;
}

void reject_occupied(Build& b, BuildError code, int64_t cell) {
  b.status.code = code;
  b.status.occupied_cell = cell;
}

namespace {
SourcePlace entry_place(const Build& b) {
  const ReadingState& r = b.reading;
  return SourcePlace{r.source, r.line, r.column, r.width};
}
}  // namespace

void warn(Build& b, std::string rule, std::string message, PlacedObject other) {
  // The count rises before the check, so the 101st warning of a kind makes its count 101 and is
  // not kept, while later ones go on being counted.
  if (++b.warning_counts[warning_kind(rule, message)] > kWarningsKept) return;
  b.warnings.push_back(Warning{entry_place(b), std::move(rule), std::move(message), other});
}

void locate_rejection(Build& b) {
  const SourcePlace at = entry_place(b);
  b.status.source = at.source;
  b.status.line = at.line;
  b.status.column = at.column;
  b.status.width = at.width;
}

void note_taken(Build& b, std::string_view word, std::string_view also) {
  // Only the views are stored, so `word` and `also` must outlive `taken`; this is why string
  // literals are asked for.
  if (b.keep_taken) b.taken.push_back(TakenEntry{b.reading.source, b.reading.line, word, also});
}

void note_placement(Build& b, int64_t cell, uint8_t kind, int32_t position) {
  b.placed.push_back(PlacedObject{cell, kind, position, entry_place(b)});
}

PlacedObject occupant(const Build& b, int64_t cell) {
  // Newest first, so a cell laid over twice reports the later object; a cell with no noted object
  // gives kind 0.
  for (auto it = b.placed.rbegin(); it != b.placed.rend(); ++it) {
    if (it->cell == cell) return *it;
  }
  return PlacedObject{};
}

std::string_view object_kind_name(uint8_t kind) {
  switch (kind) {
    case kFree:
      return "free";
    case kSignal:
      return "signal";
    case kSlowdownEnd:
      return "slowdown end board";
    case kSlowdownStart:
      return "slowdown start board";
    case kSlowdownWarning:
      return "slowdown warning board";
    case kSlowdownMark:
      return "slowdown approach mark";
    case kSpeedBoard:
      return "maximum-speed board";
    case kStationStop:
      return "station stop";
    case kTunnelMark:
      return "free tunnel mark";
    case kCodePoint:
      return "code point";
    case kCodeCut:
      return "code cut";
    case kIndicationBoard:
      return "indication board";
    default:
      return "unknown";
  }
}

std::string describe_occupant(const PlacedObject& other, uint8_t kind, int64_t cell,
                              Source reading) {
  // With no occupant noted, the object being placed names the kind: other.kind 0, a signal `kind`
  // and cell 22 give "the signal in cell 22".
  const std::string what(object_kind_name(other.kind != 0 ? other.kind : kind));
  const std::string in_cell = " in cell " + std::to_string(cell);
  if (other.kind == 0) return "the " + what + in_cell;
  // Objects noted while the track was the source were laid by the cab-code pass, so their line is
  // a cell, not a text line.
  if (other.entry.source == Source::kTrack)
    return "the " + what + " laid by the cab-code pass" + in_cell;
  std::string text = "the " + what + " of line " + std::to_string(other.entry.line);
  // The source is named only when it differs from the one being read; any source other than the
  // line description is named as the service description.
  if (other.entry.source != reading) {
    text += other.entry.source == Source::kLineDescription ? " of the line description"
                                                           : " of the service description";
  }
  return text + ", at " + std::to_string(other.position) + " m";
}

std::string warning_kind(std::string_view rule, std::string_view message) {
  constexpr size_t kEnding = 40;
  std::string kind;
  for (char c : message) {
    // Digits are dropped and the rest kept in order. Rule "r" with message "value 120 at 5200 m"
    // becomes "r:value  at  m"; only the last 40 characters are kept of a longer message.
    if (c < '0' || c > '9') kind += c;
  }
  return std::string(rule) + ":" +
         (kind.size() > kEnding ? kind.substr(kind.size() - kEnding) : kind);
}

TrackCell& reading_cell(Build& b, int64_t i) {
  // Cells run from 0 to N inclusive. With no track, high is -1 in the failure detail.
  if (!b.has_track || i < 0 || i > b.N) {
    throw ReadFailure({FailureKind::kOutsideTrack, i, 0, b.has_track ? b.N : -1});
  }
  return b.track[static_cast<size_t>(i)];
}

int32_t fit_i32(int64_t value) {
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
    throw ReadFailure({FailureKind::kComputedTooWide, value, std::numeric_limits<int32_t>::min(),
                       std::numeric_limits<int32_t>::max()});
  }
  return static_cast<int32_t>(value);
}

}  // namespace brevanto

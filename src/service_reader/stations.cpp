#include "service_reader/stations.h"

#include "model/rounding.h"

namespace brevanto {
namespace {

// A station reaches this far beyond its position and must still lie on the track.
constexpr int32_t kStationReach = 800;
constexpr int64_t kMinimumGap = 350;    // metres between two station extents
constexpr size_t kLongestName = 65535;  // the slot file keeps a 16-bit byte count

// Station types from this one up have no marks in the track.
constexpr int32_t kFirstUnmarkedType = 25;

bool is_short_platform(uint8_t tipo) {
  return tipo == 5 || tipo == 6;
}
bool is_long_platform(uint8_t tipo) {
  return tipo == 7 || tipo == 8;
}

// Values 4 to 17 of the line: further bytes and numbers, time and name.
void read_station_values(ServiceReading& r, ScenarioSlot& slot) {
  FieldStream& in = r.stream;
  slot.opzione = in.u8();
  slot.segno4 = in.u8();
  slot.segno3 = in.u8();
  slot.intero1 = in.i16();
  slot.intero2 = in.i16();
  slot.segno1 = in.u8();
  slot.intero3 = in.i16();
  slot.intero4 = in.i16();
  slot.intero5 = in.i16();
  slot.segno2 = in.u8();
  const int64_t hours = in.i32();
  const int64_t minutes = in.i32();
  const int64_t seconds = in.i32();
  slot.valore4 = fit_i32((hours * 60 + minutes) * 60 + seconds);
  const std::string_view name = in.text();
  if (name.size() > kLongestName) {
    throw ReadFailure({FailureKind::kTextTooLong, static_cast<int64_t>(name.size()), 0,
                       static_cast<int64_t>(kLongestName)});
  }
  slot.testo.assign(name);
}

// The stretch of line the station occupies, by type.
void set_extent(ScenarioSlot& slot, int64_t p, int64_t length) {
  int64_t start = 0;
  int64_t end = 0;
  if (is_short_platform(slot.tipo) || is_long_platform(slot.tipo)) {
    start = p - length;
    end = is_short_platform(slot.tipo) ? p + 150 : p + length;
    slot.segno3 = 0;
  } else {
    const double half = static_cast<double>(length) / 2.0;
    start = rnd(static_cast<double>(p) - half);
    end = rnd(static_cast<double>(p) + half) + (slot.segno3 != 0 ? 50 : 0);
  }
  slot.valore1 = fit_i32(start);
  slot.valore2 = fit_i32(end);
}

// Approach marks and stop marker; false when the marker would fall into cell 1
// or lower (code 24 recorded).
bool place_marks(Build& b, const ServiceReading& r, const ScenarioSlot& slot) {
  if (slot.tipo >= kFirstUnmarkedType) return true;
  // The extent's end is a multiple of 50 here, so the cells are whole.
  const int64_t stop = int64_t{slot.valore2} / 50 - 1;
  if (!is_short_platform(slot.tipo)) {
    ApproachMarks marks;
    for (int64_t j = 1; j <= 4; ++j) {
      if (stop - j > 1) marks.lay(b, stop - j, static_cast<uint8_t>(80 + j));
    }
    marks.warn_overwritten(b, "station");
  }
  if (stop <= 1) {
    reject_entry(b, r, kStopMarkerTooEarly);
    return false;
  }
  // Whatever stood in the cell gives way to the stop marker.
  TrackCell& cell = reading_cell(b, stop);
  if (!is_free(cell)) {
    const PlacedObject other = occupant(b, stop);
    warn(b, "stop-marker-replaces",
         "the station's stop marker replaces " +
             describe_occupant(other, cell.oggetto, stop, b.reading.source),
         other);
  }
  note_placement(b, stop, kStationStop, slot.valore3);
  cell.oggetto = kStationStop;
  cell.dato1 = low16(r.station);
  return true;
}

// The rejection concerns the value just read, not the whole entry: its
// field is the place a diagnostic points at.
void point_at_value(Build& b, const FieldStream& in) {
  b.status.failure.line = in.line();
  b.status.failure.column = in.column();
  b.status.failure.width = in.width();
}

}  // namespace

Ending read_station(Build& b, ServiceReading& r) {
  const int32_t k = r.station;
  ScenarioSlot& slot = b.slots[static_cast<size_t>(k)];
  const int32_t p = r.stream.i32();
  slot.valore3 = p;
  if (!on_track(b, r, p, kStationReach)) return Ending::kEndOfFile;
  if (p % 50 != 0) {
    reject_entry_at(b, r, kStationPositionStep, p);
    point_at_value(b, r.stream);
    return Ending::kAtOnce;
  }
  slot.tipo = r.stream.u8();
  const int32_t length = r.stream.i32();
  if (length % 100 != 0) {
    reject_entry_at(b, r, kStationLengthStep, p);
    point_at_value(b, r.stream);
    return Ending::kAtOnce;
  }
  read_station_values(r, slot);
  set_extent(slot, p, length);
  if (length < 600) slot.segno4 = 0;
  // Cleared after the extent: a first station keeps the 50 m that value 6 added.
  if (k == 1) slot.segno3 = slot.segno4 = 0;
  if (!place_marks(b, r, slot)) return Ending::kAtOnce;
  const ScenarioSlot& previous = b.slots[static_cast<size_t>(k - 1)];
  if (k > 1 && int64_t{slot.valore1} - kMinimumGap < previous.valore2) {
    reject_entry_at(b, r, kStationsTooClose, p);
    return Ending::kAtOnce;
  }
  r.station = k + 1;
  if (r.station >= b.reading.next_board_slot) {
    reject_entry(b, r, kNoStationSlot);
    return Ending::kAtOnce;
  }
  return Ending::kGoOn;
}

}  // namespace brevanto

#include "service_reader/service_reading.h"

namespace brevanto {
void reject_entry(Build& b, const ServiceReading&, BuildError code) {
  reject(b, code);
  locate_rejection(b);
}

void reject_entry_at(Build& b, const ServiceReading&, BuildError code, int32_t position) {
  reject_at(b, code, position);
  locate_rejection(b);
}

namespace {
// A station's approach marks count 81 to 84 down from its stop marker: the
// mark 80 + j lies j cells before it.
bool is_station_mark(const Build& b, int64_t cell, uint8_t mark) {
  const int64_t stop = cell + (mark - 80);
  return mark >= 81 && mark <= 84 && stop <= b.N &&
         b.track[static_cast<size_t>(stop)].oggetto == kStationStop;
}
}  // namespace

void ApproachMarks::lay(Build& b, int64_t cell, uint8_t value) {
  uint8_t& mark = reading_cell(b, cell).preavviso;
  // A signal just past a station (its exit signal) takes over the first of
  // the station's marks as a matter of course; any other replacement is news.
  const bool expected = is_station_mark(b, cell, mark);
  if (mark != 0 && mark != value && !expected) overwritten_.push_back(cell);
  mark = value;
}

void ApproachMarks::warn_overwritten(Build& b, std::string_view object) const {
  if (overwritten_.empty()) return;
  std::string cells;
  for (int64_t cell : overwritten_) cells += (cells.empty() ? "" : ", ") + std::to_string(cell);
  // The object whose marks lead to the first of those cells stands a few cells on.
  PlacedObject other;
  for (int64_t ahead = 1; ahead <= 8 && other.kind == 0; ++ahead) {
    other = occupant(b, overwritten_.front() + ahead);
    if (other.entry.line == b.reading.line && other.entry.source == b.reading.source) other = {};
  }
  const std::string whose = other.kind != 0
                                ? describe_occupant(other, other.kind, other.cell, b.reading.source)
                                : std::string("another object");
  warn(b, "approach-marks-replaced",
       "the approach marks of this " + std::string(object) + " replace those of " + whose +
           " in cells " + cells,
       other);
}

bool on_track(Build& b, const ServiceReading& r, int32_t position, int32_t reach) {
  // Exact: (position + reach) / 50 > N as a real quotient.
  if (int64_t{position} + reach <= int64_t{50} * b.N) return true;
  reject_entry_at(b, r, kOutOfRange, position);
  return false;
}

}  // namespace brevanto

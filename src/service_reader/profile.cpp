#include "service_reader/profile.h"

#include "model/rounding.h"

namespace brevanto {
namespace {

// A speed limit is kept in km/h divided by 5; one that does not fit a byte
// is a run-time failure of the reading, found when its stretch is written.
uint8_t speed_byte(int32_t kmh) {
  const int64_t value = rnd(static_cast<double>(kmh) / 5.0);
  if (value < 0 || value > 255) throw ReadFailure({FailureKind::kComputedTooWide, value, 0, 255});
  return static_cast<uint8_t>(value);
}

// A line's position must lie on the track; its cell ends the stretch before it.
bool line_cell(Build& b, const ServiceReading& r, int32_t p, int64_t& cell) {
  if (!on_track(b, r, p, 100)) return false;
  cell = rnd(static_cast<double>(p) / 50.0);
  return true;
}

}  // namespace

Ending read_speed_line(Build& b, ServiceReading& r) {
  const int32_t p = r.stream.i32();
  const int32_t s = r.stream.i32();
  int64_t c = 0;
  if (!line_cell(b, r, p, c)) return Ending::kEndOfFile;
  // A line that does not lie beyond the cells already filled writes none.
  for (; r.speed_index < c; ++r.speed_index) {
    reading_cell(b, r.speed_index).velocita = speed_byte(r.speed);
  }
  r.speed = s;
  return Ending::kGoOn;
}

Ending read_adhesion_line(Build& b, ServiceReading& r) {
  const int32_t p = r.stream.i32();
  const int32_t a = r.stream.i32();
  int64_t c = 0;
  if (!line_cell(b, r, p, c)) return Ending::kEndOfFile;
  for (; r.adhesion_index < c; ++r.adhesion_index) {
    reading_cell(b, r.adhesion_index).aderenza = low8(r.adhesion);
  }
  r.adhesion = a;
  return Ending::kGoOn;
}

void finish_profile(Build& b, ServiceReading& r) {
  const int64_t last = int64_t{b.N} - 3;
  do {
    reading_cell(b, r.speed_index).velocita = speed_byte(r.speed);
  } while (++r.speed_index <= last);
  do {
    reading_cell(b, r.adhesion_index).aderenza = low8(r.adhesion);
  } while (++r.adhesion_index <= last);
}

}  // namespace brevanto

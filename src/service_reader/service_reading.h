#pragma once
// The service reader's own state and the pieces its entry handlers share:
// how a handler tells the main loop to go on or to end the reading, and how
// a rejection names the entry it came from.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "line_reader/field_stream.h"
#include "model/build.h"

namespace brevanto {

// How an entry handler leaves the reading.
enum class Ending {
  kGoOn,       // back to the main loop
  kEndOfFile,  // a position beyond the track: close, then the end-of-file steps
  kAtOnce,     // any other rejection: close and return, no end-of-file steps
};

// State made afresh each time the service description is opened.
struct ServiceReading {
  explicit ServiceReading(std::string_view bytes) : stream(bytes) {}

  FieldStream stream;
  int32_t keyword_line = 0;  // line of the keyword field being handled
  int32_t speed_index = 0;   // first cell whose `velocita` is still unwritten
  int32_t speed = 0;         // km/h in force; 0 before the first speed-limit line
  int32_t adhesion_index = 0;
  int32_t adhesion = 0;
  int32_t station = 1;  // slot the next station fills
};

// Records a rejection of the entry being handled: the code, the position when
// the code has one, and the keyword field's line for diagnostics.
void reject_entry(Build& b, const ServiceReading& r, BuildError code);
void reject_entry_at(Build& b, const ServiceReading& r, BuildError code, int32_t position);

// Whether an entry at `position` (metres) with `reach` metres beyond it lies on
// the track array: (position + reach) / 50 must not exceed N. When it does not
// lie there, records code 15 at `position`.
bool on_track(Build& b, const ServiceReading& r, int32_t position, int32_t reach);

// Lays the approach marks of one object and remembers the cells where they
// replace a different mark of another object, to warn about them once.
class ApproachMarks {
 public:
  void lay(Build& b, int64_t cell, uint8_t value);
  void warn_overwritten(Build& b, std::string_view object) const;

 private:
  std::vector<int64_t> overwritten_;
};

// A value kept to the low bits of a 16- or 8-bit field.
inline int16_t low16(int64_t value) {
  return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF));
}
inline uint8_t low8(int64_t value) {
  return static_cast<uint8_t>(value & 0xFF);
}

}  // namespace brevanto

#include "finish/build.h"

#include "finish/cab_codes.h"
#include "finish/encoders.h"
#include "finish/identification.h"
#include "service_reader/reading.h"

namespace brevanto {

void memorizza_percorso(Build& b, FileSystem& fs, Console& console, int32_t flag) {
  b.geometry_flag = flag;
  b.status.code = kNoRejection;
  for (ScenarioSlot& slot : b.slots) slot = ScenarioSlot{};
  b.placed.clear();
  b.km_read = {};
  b.status.failure = {};
  memorizza_dati(b, fs);
  // Without a track array (the reading ended before any line length) there is
  // nothing to finish and nothing to write.
  if (!b.has_track) return;
  place_cab_codes(b);
  write_integrity(b, console);
  if (b.geometry_flag != 0) {
    fs.write(b.paths.geometry_file, [&](OutputFile& out) { encode_geometry_file(b, out); });
  }
  fs.write(b.paths.slot_file, [&](OutputFile& out) { encode_slot_file(b, out); });
  fs.write(b.paths.track_file, [&](OutputFile& out) { encode_track_file(b, out); });
}

}  // namespace brevanto

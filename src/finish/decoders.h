#pragma once
// Reads the three compiled files back into records: the inverse of the
// encoders, for the dump tool and for checking what was written.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/records.h"

namespace brevanto {

// Nothing when the size is not a whole number of 15-byte records.
std::optional<std::vector<TrackCell>> decode_track_file(std::string_view bytes);

// Nothing unless the bytes hold exactly 87 slot records.
std::optional<SlotTable> decode_slot_file(std::string_view bytes);

// One element of the geometry file.
struct GeometryElement {
  enum Kind { kEmpty = 0, kInteger = 2, kReal = 5 } kind = kEmpty;
  double value = 0;  // the integer or the real
};

// The two coordinates of every metre 0 to T, as written.
struct GeometryFile {
  std::vector<GeometryElement> x, y;
};

// Nothing unless the bytes hold two equal halves of well-formed elements.
std::optional<GeometryFile> decode_geometry_file(std::string_view bytes);

}  // namespace brevanto

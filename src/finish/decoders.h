#pragma once
// Reads the three compiled files back into records: the inverse of the
// encoders, for the dump tool and for checking what was written.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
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

// Nothing unless the bytes are a geometry file a build can write (below).
std::optional<GeometryFile> decode_geometry_file(std::string_view bytes);

// Reads up to n bytes at an offset of a file (on the disk or in memory);
// fewer only at its end.
using ReadAt = std::function<size_t(uint64_t offset, char* data, size_t n)>;
ReadAt read_at_bytes(std::string_view bytes);

// The sizes a build gives its files: a line length of 0 to 1000000 m gives
// track cells 0 to N and grid metres 0 to T in these ranges.
constexpr int64_t kLeastLastCell = 140, kMostLastCell = 20140;
constexpr int64_t kLeastLastMetre = 7000, kMostLastMetre = 1007000;
constexpr uint64_t kMostSlotFileBytes = 87 * (34 + 65535);
constexpr uint64_t kMostGeometryFileBytes = 20 * kMostLastMetre - 36;

// Why a file of `size` bytes cannot be a track file (15 x (N + 1) bytes,
// N in range), or nothing.
std::optional<std::string> track_file_problem(uint64_t size);

// Why cells cannot be a build's: an object of a kind no build lays; or nothing.
std::optional<std::string> track_cells_problem(const std::vector<TrackCell>& cells);

// Where the elements of a geometry file lie. A build writes each coordinate
// as metres 0 and 1 (16-bit integers once the line's body was reached, empty
// before), then the metres it computed as reals, then empty metres up to T,
// at least the last two; both coordinates alike.
struct GeometryLayout {
  int64_t last_metre = 0;  // T
  bool origin = false;     // metres 0 and 1 hold integers
  int64_t reals = 0;       // metres 2 to reals + 1 are reals

  uint64_t half_bytes() const;
  GeometryElement::Kind kind(int64_t metre) const;
  uint64_t offset(int64_t metre, int coordinate) const;  // of the element's tag
};

// Checks a geometry file of `size` bytes in one pass with a buffer of
// constant size: its layout, or why it is not a geometry file (its size, an
// element type out of place, halves that disagree, T out of range).
std::variant<GeometryLayout, std::string> geometry_layout(uint64_t size, const ReadAt& read_at);

// The elements of a checked geometry file, metre by metre, read through one
// buffer of constant size a coordinate (reading metres in order is fastest).
class GeometryReader {
 public:
  GeometryReader(const GeometryLayout& layout, ReadAt read_at);
  GeometryElement at(int64_t metre, int coordinate);

 private:
  struct Window {
    uint64_t start = 0;
    std::string bytes;
  };
  const char* bytes_at(Window& w, uint64_t offset, size_t n);
  GeometryLayout layout_;
  ReadAt read_at_;
  Window windows_[2];
};

// Every element of a checked geometry file.
GeometryFile read_geometry(const GeometryLayout& layout, const ReadAt& read_at);

}  // namespace brevanto

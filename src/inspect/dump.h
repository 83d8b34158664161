#pragma once
// Readable text and JSON views of the three compiled files, for
// `scenario-tool dump`.
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "finish/decoders.h"
#include "model/records.h"

namespace brevanto {

struct DumpOptions {
  bool json = false;
  bool all = false;  // every cell, slot or metre instead of the useful selection
};

// Default selection: the profile layer as runs of equal cells (all-zero runs
// left out) and every cell whose object layer holds a non-zero field.
void dump_track(const std::vector<TrackCell>& cells, const DumpOptions& options, std::ostream& out);
// Default selection: the slots with any field set.
void dump_slots(const SlotTable& slots, const DumpOptions& options, std::ostream& out);
// Default selection: every 100th metre and the last assigned one. Reads the
// metres as it writes them, so memory stays the same whatever the file's size.
void dump_geometry(const GeometryLayout& layout, GeometryReader& reader, const DumpOptions& options,
                   std::ostream& out);

// Recognises a compiled file of `size` bytes by its name, checks that it is
// one a build can write and dumps it. Returns an empty text, or why the file
// is not a compiled file of the kind its name says.
std::string dump_compiled(std::string_view name, uint64_t size, const ReadAt& read_at,
                          const DumpOptions& options, std::ostream& out);
// The same for bytes in memory.
std::string dump_compiled(std::string_view name, std::string_view bytes, const DumpOptions& options,
                          std::ostream& out);

}  // namespace brevanto

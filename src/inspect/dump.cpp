/*
 * Recognises a compiled file by the end of its name and dumps it as text or JSON. Track and slot
 * files are checked by size, read whole, decoded and checked again. A geometry file is laid out
 * from its size and then read metre by metre. Each failure comes back as a sentence naming the
 * kind the name promised, and nothing is written to `out` until the file has passed its checks.
 */
#include <algorithm>
#include <cctype>

#include "inspect/dump.h"

namespace brevanto {
namespace {

bool ends_with_ignoring_case(std::string_view name, std::string_view suffix) {
  // A name shorter than the suffix is refused before the end iterator is stepped back. Otherwise
  // bytes are compared after std::tolower, so "X_LINEA.DAT" matches "_linea.dat".
  if (name.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), name.end() - static_cast<long>(suffix.size()),
                    [](char a, char b) {
                      return std::tolower(static_cast<unsigned char>(a)) ==
                             std::tolower(static_cast<unsigned char>(b));
                    });
}

std::string read_whole(uint64_t size, const ReadAt& read_at) {
  std::string bytes(static_cast<size_t>(size), '\0');
  // The buffer shrinks to the count read_at reports, so a file that shrank after its size was
  // taken gives the decoder fewer bytes.
  bytes.resize(read_at(0, bytes.data(), bytes.size()));
  return bytes;
}

std::string dump_track_file(uint64_t size, const ReadAt& read_at, const DumpOptions& options,
                            std::ostream& out) {
  if (std::optional<std::string> problem = track_file_problem(size)) {
    return "not a track file: " + *problem;
  }
  std::optional<std::vector<TrackCell>> cells = decode_track_file(read_whole(size, read_at));
  // The size already passed track_file_problem, so a failed decode here is put down to the file
  // changing between the size check and the read.
  if (!cells) return "not a track file: it changed while it was read";
  if (std::optional<std::string> problem = track_cells_problem(*cells)) {
    return "not a track file: " + *problem;
  }
  dump_track(*cells, options, out);
  return {};
}

std::string dump_slot_file(uint64_t size, const ReadAt& read_at, const DumpOptions& options,
                           std::ostream& out) {
  // This is checked before read_whole, so the buffer it allocates is never larger than a build can
  // write.
  if (size > kMostSlotFileBytes) {
    return "not a slot file: its size, " + std::to_string(size) + " bytes, is more than the " +
           std::to_string(kMostSlotFileBytes) + " a build can write";
  }
  std::optional<SlotTable> slots = decode_slot_file(read_whole(size, read_at));
  if (!slots) return "not a slot file: the bytes do not make exactly 87 slot records";
  dump_slots(*slots, options, out);
  return {};
}

}  // namespace

std::string dump_compiled(std::string_view name, uint64_t size, const ReadAt& read_at,
                          const DumpOptions& options, std::ostream& out) {
  // This is tested before ".dat", which a geometry name also ends in; with the two swapped,
  // geometry files would reach the track decoder.
  if (ends_with_ignoring_case(name, "_linea.dat")) {
    const auto layout = geometry_layout(size, read_at);
    if (const GeometryLayout* g = std::get_if<GeometryLayout>(&layout)) {
      GeometryReader reader(*g, read_at);
      dump_geometry(*g, reader, options, out);
      return {};
    }
    // No scenario names its track file like this: the code "linea" is refused.
    return "not a geometry file: " + std::get<std::string>(layout);
  }
  if (ends_with_ignoring_case(name, ".sim")) return dump_slot_file(size, read_at, options, out);
  if (ends_with_ignoring_case(name, ".dat")) return dump_track_file(size, read_at, options, out);
  return "not a compiled file: the name ends neither in .dat nor in .sim";
}

std::string dump_compiled(std::string_view name, std::string_view bytes, const DumpOptions& options,
                          std::ostream& out) {
  return dump_compiled(name, bytes.size(), read_at_bytes(bytes), options, out);
}

}  // namespace brevanto

#include "model/build.h"

#include <limits>

namespace brevanto {

ScenarioPaths scenario_paths(const std::string& folder, const ScenarioIdentity& id) {
  const std::string base = folder + "/" + id.name;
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

void reject(Build& b, int32_t code) {
  b.status.code = code;
}

void reject_at(Build& b, int32_t code, int32_t position) {
  b.status.code = code;
  b.status.position = position;
}

void warn(Build& b, std::string message) {
  if (++b.warning_counts[warning_kind(message)] > kWarningsKept) return;
  b.warnings.push_back(Diagnostic{b.reading.source, b.reading.line, std::move(message)});
}

void note_object(Build& b, int64_t cell) {
  b.object_origins.push_back(ObjectOrigin{cell, b.reading.source, b.reading.line});
}

std::string warning_kind(std::string_view message) {
  constexpr size_t kEnding = 40;
  std::string kind;
  for (char c : message) {
    if (c < '0' || c > '9') kind += c;
  }
  return kind.size() > kEnding ? kind.substr(kind.size() - kEnding) : kind;
}

TrackCell& reading_cell(Build& b, int64_t i) {
  if (!b.has_track || i < 0 || i > b.N) throw ReadFailure{};
  return b.track[static_cast<size_t>(i)];
}

int32_t fit_i32(int64_t value) {
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
    throw ReadFailure{};
  }
  return static_cast<int32_t>(value);
}

}  // namespace brevanto

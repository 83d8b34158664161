/*
 * Turns the two text sources of one save into everything the preview serves. make_snapshot builds
 * them in memory, gathers the diagnostics and places them on the line, and records for each cell
 * the entry whose object sits there. It then prepares the plan input, the default picture and the
 * page's state as JSON. The snapshot keeps the raw Windows-1252 bytes next to their UTF-8 lines,
 * and object_json later reads one cell's entry again from those bytes, using the source and line
 * kept in entry_of. So both must come from the same make_snapshot call.
 */
#include "preview/snapshot.h"

#include "model/rounding.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "authoring/catalogue.h"
#include "finish/build.h"
#include "line_reader/field_stream.h"
#include "plan/layout.h"
#include "platform/cp1252.h"

namespace brevanto {
namespace {

using nlohmann::json;

// Converts the whole text first and then splits at each \n, dropping one trailing \r. So
// "a\r\nb\n" gives "a" and "b" with no empty last line, and an absent source gives no lines.
std::vector<std::string> utf8_lines(const std::optional<std::string>& cp1252) {
  std::vector<std::string> lines;
  if (!cp1252) return lines;
  std::istringstream in(cp1252_to_utf8(*cp1252));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

// Keeps what follows the last '/'; a path with none gives npos, and npos + 1 wraps to 0, so the
// whole path is kept.
std::string file_name(Source source, const ScenarioPaths& paths) {
  const std::string& path =
      source == Source::kLineDescription ? paths.line_description : paths.service_description;
  return path.substr(path.find_last_of('/') + 1);
}

// "FILE:LINE" of every cell's object, the last entry that put one there.
std::vector<std::string> origins_of(const Build& b) {
  // One string per track cell, "" where no object landed; later placements overwrite earlier ones,
  // and objects out of range or from neither text source are skipped.
  std::vector<std::string> origins(b.track.size());
  for (const PlacedObject& o : b.placed) {
    const Source source = o.entry.source;
    if (o.cell < 0 || static_cast<size_t>(o.cell) >= origins.size()) continue;
    if (source != Source::kLineDescription && source != Source::kServiceDescription) continue;
    origins[static_cast<size_t>(o.cell)] =
        file_name(source, b.paths) + ":" + std::to_string(o.entry.line);
  }
  return origins;
}

// The entry of every cell's object: the last entry that put one there.
std::vector<SourcePlace> entries_of(const Build& b) {
  // Unlike origins_of this keeps objects of any source; object_json turns away those that come
  // from neither text.
  std::vector<SourcePlace> entries(b.track.size());
  for (const PlacedObject& o : b.placed) {
    if (o.cell >= 0 && static_cast<size_t>(o.cell) < entries.size()) {
      entries[static_cast<size_t>(o.cell)] = o.entry;
    }
  }
  return entries;
}

// Where line `line` (from 1) of `bytes` begins; the end when it has fewer.
size_t line_start(std::string_view bytes, int32_t line) {
  size_t at = 0;
  for (int32_t n = 1; n < line && at < bytes.size(); ++n) {
    const size_t end = bytes.find_first_of("\r\n", at);
    if (end == std::string_view::npos) return bytes.size();
    at = end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return at;
}

// The entry's values as the reader takes them from its keyword field on.
json values_of(const EntrySpec& entry, FieldStream& in) {
  json values = json::array();
  // Reads the values in the entry's order from the one stream, so the first that fails ends the
  // list and the array holds only those read before it.
  for (const ValueSpec& v : entry.values) {
    json value;
    try {
      if (v.type == ValueType::kText) {
        value = cp1252_to_utf8(in.text());
      } else {
        value = read_number(in, v.type);
      }
    } catch (const ReadFailure&) {
      break;  // the file ends, or the number does not fit: the build said so
    }
    values.push_back(
        {{"name", v.name}, {"unit", v.unit}, {"value", value}, {"meaning", v.meaning}});
  }
  return values;
}

// A diagnostic without a place on the line takes that of the object its
// entry put there first (for a slowdown, its start board), if any.
void place_on_line(std::vector<PreviewDiagnostic>& diagnostics, const Build& b) {
  for (PreviewDiagnostic& d : diagnostics) {
    if (d.metre || d.line <= 0) continue;
    bool start_board = false;
    // The first matching object gives the metre, and a later one that is a slowdown start replaces
    // it; once one has, no further object is looked at. For an object A and then a start board B
    // from that line, the metre is first A's position, then B's.
    for (const PlacedObject& o : b.placed) {
      if (o.entry.source != d.source || o.entry.line != d.line || start_board) continue;
      start_board = o.kind == kSlowdownStart;
      if (!d.metre || start_board) d.metre = o.position;
    }
  }
}

// The build's rejection as the picture shows it: the diagnostic that
// reports it, its place and, for a code with a position, the metre on.
std::optional<PlanRejection> rejection_of(const Build& b,
                                          const std::vector<PreviewDiagnostic>& diags) {
  if (b.status.code == kNoRejection) return std::nullopt;
  // The rejection comes last of the build's own diagnostics.
  for (auto it = diags.rbegin(); it != diags.rend(); ++it) {
    const PreviewDiagnostic& d = *it;
    // Skips errors with no file, such as the unreadable-folder and integrity-check diagnostics
    // that make_snapshot adds, so the rejection is the last error with a file. Its place is
    // "FILE:LINE", or just the file when the line is 0.
    if (d.severity != "error" || d.file.empty()) continue;
    PlanRejection r{d.file + (d.line > 0 ? ":" + std::to_string(d.line) : ""), d.message, {}, {}};
    if (has_position(b.status.code)) r.from = b.status.position;
    if (b.status.occupied_cell >= 0) {
      r.conflict = static_cast<double>(object_metre(b.status.occupied_cell));
    }
    return r;
  }
  return std::nullopt;
}

json source_key(Source s) {
  if (s == Source::kLineDescription) return "line";
  if (s == Source::kServiceDescription) return "service";
  // Any other source becomes JSON null on the page.
  return nullptr;
}

json state_of(const Snapshot& snap, const Build& b, const std::vector<PreviewDiagnostic>& diags) {
  json state;
  state["version"] = snap.version;
  state["name"] = cp1252_to_utf8(b.identity.name);
  state["code"] = cp1252_to_utf8(b.identity.code);
  state["line_length"] = b.has_track ? line_length(snap.plan) : 0;
  state["drawable"] = snap.drawable;
  if (snap.drawable) {
    // drawable is only true when this same range had a value in make_snapshot, so it holds one
    // here.
    const MetreRange whole = *plan_range(snap.plan, {});
    state["view"] = {{"from", whole.from}, {"to", whole.to}};
    state["track_end"] =
        snap.plan.path.empty() ? 0.0 : static_cast<double>(snap.plan.path.size() - 1);
  }
  json stations = json::array();
  if (b.has_track) {
    for (const ScenarioSlot* s : plan_stations(b.slots)) {
      stations.push_back({{"name", cp1252_to_utf8(s->testo)},
                          {"from", s->valore1},
                          {"to", s->valore2},
                          {"stop", s->valore3}});
    }
  }
  state["stations"] = stations;
  json list = json::array();
  for (const PreviewDiagnostic& d : diags) {
    json item = {{"severity", d.severity}, {"file", d.file}, {"line", d.line},
                 {"message", d.message},   {"text", d.text}, {"source", source_key(d.source)}};
    item["metre"] = d.metre ? json(*d.metre) : json(nullptr);
    list.push_back(item);
  }
  state["diagnostics"] = list;
  state["sources"] = {
      {"line",
       {{"file", file_name(Source::kLineDescription, b.paths)}, {"lines", snap.line_lines.size()}}},
      {"service",
       {{"file", file_name(Source::kServiceDescription, b.paths)},
        {"lines", snap.service_lines.size()}}}};
  return state;
}

}  // namespace

Snapshot make_snapshot(uint64_t version, const ScenarioIdentity& identity,
                       const ScenarioPaths& paths, const PreviewSources& texts,
                       const DiagnosticsOf& diagnostics_of) {
  Snapshot snap;
  snap.version = version;
  snap.texts = texts;
  snap.line_lines = utf8_lines(texts.line_description);
  snap.service_lines = utf8_lines(texts.service_description);
  Build b;
  b.identity = identity;
  b.paths = paths;
  // The geometry flag of the installer's build: the plan is drawn from the grid.
  const MemoryBuildEnd built =
      build_in_memory(b, SourcePair{texts.line_description, texts.service_description}, 1);
  // Runs after build_in_memory, since it reads the build that call filled; the unreadable message
  // then goes first and an integrity failure last.
  std::vector<PreviewDiagnostic> diags = diagnostics_of(b, texts);
  if (!texts.unreadable.empty()) {
    diags.insert(diags.begin(),
                 {"error", Source::kNone, "", 0, texts.unreadable, texts.unreadable, {}});
  }
  if (built.integrity_failure) {
    const std::string text = "integrity check failed:" + built.integrity_failure->message;
    diags.push_back({"error", Source::kNone, "", 0, text, text, {}});
  }
  place_on_line(diags, b);
  snap.entry_of = entries_of(b);
  // Without a track, plan stays empty and drawable false, so neither the picture nor the state's
  // view is made.
  if (b.has_track) {
    snap.plan = PlanInput{b.track,
                          b.slots,
                          plan_path(b.grid),
                          origins_of(b),
                          plan_curvature(b.grid, b.track.size()),
                          rejection_of(b, diags)};
    snap.drawable = plan_range(snap.plan, {}).has_value();
  }
  if (snap.drawable) snap.whole_svg = plan_svg(snap.plan);
  // Made last, since the state reads the plan, drawable and the line counts set above.
  snap.state_json = state_of(snap, b, diags).dump();
  return snap;
}

std::optional<std::string> object_json(const Snapshot& snap, int64_t cell) {
  // A cell outside entry_of, an entry from neither text, or a source that was not read gives
  // nothing.
  if (cell < 0 || static_cast<size_t>(cell) >= snap.entry_of.size()) return std::nullopt;
  const SourcePlace& place = snap.entry_of[static_cast<size_t>(cell)];
  const bool line = place.source == Source::kLineDescription;
  if (!line && place.source != Source::kServiceDescription) return std::nullopt;
  const std::optional<std::string>& bytes =
      line ? snap.texts.line_description : snap.texts.service_description;
  if (!bytes) return std::nullopt;
  // Starts the field stream at the entry's own line, so its first field is the keyword; the
  // section follows the source, body for the line description and service for the other.
  FieldStream in(std::string_view(*bytes).substr(line_start(*bytes, place.line)));
  const std::string_view keyword = in.text();
  const EntrySpec* entry = find_entry(line ? Section::kBody : Section::kService, keyword);
  if (entry == nullptr) return std::nullopt;
  const json object = {{"cell", cell},
                       {"source", line ? "line" : "service"},
                       {"line", place.line},
                       {"entry", entry->keyword},
                       {"meaning", entry->meaning},
                       {"values", values_of(*entry, in)}};
  return object.dump();
}

}  // namespace brevanto

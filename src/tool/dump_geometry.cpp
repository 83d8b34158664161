/*
 * Shows a geometry file's contents as text or JSON, both built from the same two views. The first
 * view is runs of consecutive metres whose x and y element types stay the same. The second is a
 * selection of metres: all of them with --all, otherwise every 100th plus the last assigned one.
 * dump_geometry picks the form; the text form writes lines directly, while the JSON form wraps
 * what json_geometry writes in one object tagged "file": "geometry". g.y is read at every index of
 * g.x, so it must be at least as long.
 */
#include "tool/dump.h"
#include "tool/json.h"

namespace brevanto {
namespace {

constexpr size_t kSampleStep = 100;  // metres between the lines of the default selection

const char* element_type(GeometryElement::Kind kind) {
  switch (kind) {
    case GeometryElement::kInteger:
      return "integer";
    case GeometryElement::kReal:
      return "real";
    default:
      return "empty";
  }
}

// Metres first..last whose two elements have the types of metre `first`.
struct TypeRun {
  size_t first = 0;
  size_t last = 0;
};

// A run ends where either type differs from its first metre's; e.g. x kinds integer, integer, real
// with y all integer give runs 0-1 and 2-2, and a file with no metres gives no runs.
std::vector<TypeRun> type_runs(const GeometryFile& g) {
  std::vector<TypeRun> runs;
  for (size_t m = 0; m < g.x.size(); ++m) {
    if (!runs.empty() && g.x[runs.back().first].kind == g.x[m].kind &&
        g.y[runs.back().first].kind == g.y[m].kind) {
      runs.back().last = m;
    } else {
      runs.push_back({m, m});
    }
  }
  return runs;
}

bool assigned(const GeometryFile& g, size_t m) {
  return g.x[m].kind != GeometryElement::kEmpty || g.y[m].kind != GeometryElement::kEmpty;
}

// The metres the dump shows: all, or every 100th and the last assigned one.
std::vector<size_t> selected_metres(const GeometryFile& g, bool all) {
  std::vector<size_t> metres;
  // Stays 0 when no metre is assigned, and metre 0 is selected anyway; one loop pushes each metre
  // once, so a last assigned metre on a multiple of 100 is not listed twice. E.g. 250 metres with
  // 237 last assigned give 0, 100, 200, 237.
  size_t last_assigned = 0;
  for (size_t m = 0; m < g.x.size(); ++m) {
    if (assigned(g, m)) last_assigned = m;
  }
  for (size_t m = 0; m < g.x.size(); ++m) {
    if (all || m % kSampleStep == 0 || m == last_assigned) metres.push_back(m);
  }
  return metres;
}

std::string text_element(const GeometryElement& e) {
  return e.kind == GeometryElement::kEmpty ? "empty" : shortest_double(e.value);
}

void text_geometry(const GeometryFile& g, const DumpOptions& options, std::ostream& out) {
  out << "geometry file: " << g.x.size() << " metres";
  // Guarded because size() - 1 would wrap round on a file of no metres.
  if (!g.x.empty()) out << ", 0 to " << g.x.size() - 1;
  out << '\n';
  for (const TypeRun& run : type_runs(g)) {
    const GeometryElement::Kind x = g.x[run.first].kind;
    const GeometryElement::Kind y = g.y[run.first].kind;
    out << "  metres " << run.first << '-' << run.last << ": ";
    if (x == y) {
      out << element_type(x) << '\n';
    } else {
      out << "x " << element_type(x) << ", y " << element_type(y) << '\n';
    }
  }
  if (!options.all) out << "every " << kSampleStep << "th metre and the last assigned one:\n";
  for (size_t m : selected_metres(g, options.all)) {
    out << "metre " << m << ": x " << text_element(g.x[m]) << " y " << text_element(g.y[m]) << '\n';
  }
}

void json_element(JsonWriter& json, const char* name, const GeometryElement& e) {
  json.key(name);
  // An empty element is null in JSON but the word "empty" in text.
  if (e.kind == GeometryElement::kEmpty) {
    json.null();
  } else {
    json.value(e.value);
  }
}

void json_geometry(const GeometryFile& g, const DumpOptions& options, JsonWriter& json) {
  json.member("metre_count", g.x.size());
  json.key("types");
  json.begin_array();
  for (const TypeRun& run : type_runs(g)) {
    json.begin_object();
    json.member("first", run.first);
    json.member("last", run.last);
    json.member("x", element_type(g.x[run.first].kind));
    json.member("y", element_type(g.y[run.first].kind));
    json.end_object();
  }
  json.end_array();
  json.key("metres");
  json.begin_array();
  for (size_t m : selected_metres(g, options.all)) {
    json.begin_object();
    json.member("metre", m);
    json_element(json, "x", g.x[m]);
    json_element(json, "y", g.y[m]);
    json.end_object();
  }
  json.end_array();
}

}  // namespace

void dump_geometry(const GeometryFile& geometry, const DumpOptions& options, std::ostream& out) {
  if (!options.json) {
    text_geometry(geometry, options, out);
    return;
  }
  JsonWriter json(out);
  json.begin_object();
  json.member("file", "geometry");
  json_geometry(geometry, options, json);
  json.end_object();
}

}  // namespace brevanto

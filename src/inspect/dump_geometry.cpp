/*
 * Dumps a geometry file as text or JSON. It first prints a summary of element types, worked out
 * from the layout alone, then the x and y elements of the selected metres, fetched one at a time
 * from the reader. type_runs and last_assigned derive everything from origin, reals and
 * last_metre, so the summary costs no reads. Both output forms walk the same for_selected_metres.
 */
#include "inspect/dump.h"
#include "inspect/json.h"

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

// Metres first..last whose elements are all of one type (both coordinates
// are alike in a geometry file a build writes).
struct TypeRun {
  int64_t first = 0;
  int64_t last = 0;
  GeometryElement::Kind kind = GeometryElement::kEmpty;
};

std::vector<TypeRun> type_runs(const GeometryLayout& g) {
  // Without an origin every metre is empty. With one, metres 0 and 1 hold integers and the next
  // `reals` metres hold reals. Example: reals 3 and last_metre 10 give 0-1 integer, 2-4 real and
  // 5-10 empty.
  if (!g.origin) return {{0, g.last_metre, GeometryElement::kEmpty}};
  std::vector<TypeRun> runs = {{0, 1, GeometryElement::kInteger}};
  if (g.reals > 0) runs.push_back({2, g.reals + 1, GeometryElement::kReal});
  runs.push_back({g.reals + 2, g.last_metre, GeometryElement::kEmpty});
  return runs;
}

int64_t last_assigned(const GeometryLayout& g) {
  // The last integer or real metre is reals + 1 with an origin, so 1 when there are no reals, and
  // 0 without an origin.
  return g.origin ? g.reals + 1 : 0;
}

// Calls `show` for the metres the dump shows: all, or every 100th and the last
// assigned one, in order.
template <typename Show>
void for_selected_metres(const GeometryLayout& g, bool all, Show show) {
  const int64_t last = last_assigned(g);
  for (int64_t m = 0; m <= g.last_metre; ++m) {
    // Example: last_metre 250 with last assigned metre 4 shows metres 0, 4, 100 and 200, in rising
    // order.
    if (all || m % kSampleStep == 0 || m == last) show(m);
  }
}

std::string text_element(const GeometryElement& e) {
  // Integer and real elements both print through shortest_double; only the empty kind gets a word.
  return e.kind == GeometryElement::kEmpty ? "empty" : shortest_double(e.value);
}

void text_geometry(const GeometryLayout& g, GeometryReader& reader, const DumpOptions& options,
                   std::ostream& out) {
  out << "geometry file: " << g.last_metre + 1 << " metres, 0 to " << g.last_metre << '\n';
  for (const TypeRun& run : type_runs(g)) {
    out << "  metres " << run.first << '-' << run.last << ": " << element_type(run.kind) << '\n';
  }
  if (!options.all) out << "every " << kSampleStep << "th metre and the last assigned one:\n";
  for_selected_metres(g, options.all, [&](int64_t m) {
    out << "metre " << m << ": x " << text_element(reader.at(m, 0)) << " y "
        << text_element(reader.at(m, 1)) << '\n';
  });
}

void json_element(JsonWriter& json, const char* name, const GeometryElement& e) {
  json.key(name);
  if (e.kind == GeometryElement::kEmpty) {
    // An empty element becomes JSON null, so it cannot be mistaken for a stored 0.
    json.null();
  } else {
    json.value(e.value);
  }
}

void json_geometry(const GeometryLayout& g, GeometryReader& reader, const DumpOptions& options,
                   JsonWriter& json) {
  json.member("metre_count", static_cast<size_t>(g.last_metre + 1));
  json.key("types");
  json.begin_array();
  for (const TypeRun& run : type_runs(g)) {
    json.begin_object();
    json.member("first", static_cast<size_t>(run.first));
    json.member("last", static_cast<size_t>(run.last));
    // A run carries one kind for both coordinates, so x and y repeat it.
    json.member("x", element_type(run.kind));
    json.member("y", element_type(run.kind));
    json.end_object();
  }
  json.end_array();
  json.key("metres");
  json.begin_array();
  for_selected_metres(g, options.all, [&](int64_t m) {
    json.begin_object();
    json.member("metre", static_cast<size_t>(m));
    json_element(json, "x", reader.at(m, 0));
    json_element(json, "y", reader.at(m, 1));
    json.end_object();
  });
  json.end_array();
}

}  // namespace

void dump_geometry(const GeometryLayout& layout, GeometryReader& reader, const DumpOptions& options,
                   std::ostream& out) {
  if (!options.json) {
    text_geometry(layout, reader, options, out);
    return;
  }
  JsonWriter json(out);
  json.begin_object();
  json.member("file", "geometry");
  json_geometry(layout, reader, options, json);
  json.end_object();
}

}  // namespace brevanto

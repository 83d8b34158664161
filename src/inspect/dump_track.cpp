/*
 * Prints the cells of the track file as text or as JSON, as `options.json` chooses in
 * `dump_track`. With `options.all`, every cell is listed with all its object and profile fields.
 * Otherwise the profile comes first, grouped into runs of neighbouring cells whose `montagna`,
 * `velocita`, `pendenza` and `aderenza` are equal, and runs whose profile equals a
 * value-initialised `TrackCell` are left out. Then come only the cells whose object layer holds a
 * non-zero field. The text and JSON paths walk the cells in the same order and pick the same
 * cells, so both outputs carry the same selection.
 */
#include <cstdlib>

#include "inspect/dump.h"
#include "inspect/dump_terms.h"
#include "inspect/json.h"
#include "model/build.h"

namespace brevanto {
namespace {

// A cell is left out only when all seven object fields are zero, so a cell with nothing but a
// non-zero `preavviso` is still listed.
bool object_layer_empty(const TrackCell& c) {
  return c.oggetto == 0 && c.dato1 == 0 && c.dato2 == 0 && c.dato3 == 0 && c.dato4 == 0 &&
         c.tempo == 0 && c.preavviso == 0;
}

// Only the four profile fields are compared, so object fields never split a run.
bool same_profile(const TrackCell& a, const TrackCell& b) {
  return a.montagna == b.montagna && a.velocita == b.velocita && a.pendenza == b.pendenza &&
         a.aderenza == b.aderenza;
}

// Empty means equal to a value-initialised `TrackCell`, so it follows whatever defaults that type
// gives its profile fields.
bool profile_empty(const TrackCell& c) {
  return same_profile(c, TrackCell{});
}

// A run of cells first..last with the profile of cell `first`.
struct ProfileRun {
  size_t first = 0;
  size_t last = 0;
};

// One pass: a cell joins the last run when its profile equals that run's first cell, and otherwise
// starts a new run. Profiles A A B A give runs 0-1, 2-2 and 3-3, because equal profiles that are
// not neighbours stay separate. No cells give no runs.
std::vector<ProfileRun> profile_runs(const std::vector<TrackCell>& cells) {
  std::vector<ProfileRun> runs;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (!runs.empty() && same_profile(cells[runs.back().first], cells[i])) {
      runs.back().last = i;
    } else {
      runs.push_back({i, i});
    }
  }
  return runs;
}

// With `always` set, zero values print too, so every field shows in the all-cells listing.
void text_field(std::ostream& out, const char* name, int64_t value, bool always) {
  if (value != 0 || always) out << ' ' << name << ' ' << value;
}

// The object layer; only the non-zero fields unless `always`.
void text_objects(std::ostream& out, const TrackCell& c, bool always) {
  if (c.oggetto != 0 || always) {
    // The field goes through `int` so that a character-sized type prints as a number.
    out << " oggetto " << int{c.oggetto} << " (" << object_kind_name(c.oggetto) << ')';
  }
  text_field(out, "dato1", c.dato1, always);
  text_field(out, "dato2", c.dato2, always);
  text_field(out, "dato3", c.dato3, always);
  text_field(out, "dato4", c.dato4, always);
  text_field(out, "tempo", c.tempo, always);
  text_field(out, "preavviso", c.preavviso, always);
}

void text_profile(std::ostream& out, const TrackCell& c) {
  // `pendenza` stores the gradient plus 100: 103 prints "+3", 97 prints "-3" and 100 prints
  // "level".
  const int gradient = int{c.pendenza} - 100;
  // Each unit of `velocita` is 5 km/h, so 18 prints 90 km/h.
  out << " montagna " << int{c.montagna} << " velocita " << int{c.velocita} << " ("
      << 5 * int{c.velocita} << " km/h) pendenza " << int{c.pendenza} << " (";
  if (gradient == 0) {
    out << "level";
  } else {
    out << (gradient > 0 ? "+" : "") << gradient;
  }
  out << ") aderenza " << int{c.aderenza};
}

void text_track(const std::vector<TrackCell>& cells, const DumpOptions& options,
                std::ostream& out) {
  out << "track file: " << cells.size() << " cells";
  // Without this guard, `cells.size() - 1` on an empty `size_t` vector would wrap to a huge index.
  if (!cells.empty()) out << ", 0 to " << cells.size() - 1;
  out << "; cell C is the 50 m from C x 50 m, and an object at X m stands in cell X / 50 + 1\n";
  // The all-cells mode skips both the runs and the empty-cell filter, so cells with no content are
  // printed as well.
  if (options.all) {
    for (size_t i = 0; i < cells.size(); ++i) {
      out << cells_in_metres(i, i) << ':';
      text_objects(out, cells[i], true);
      text_profile(out, cells[i]);
      out << '\n';
    }
    return;
  }
  out << "profile, runs of equal cells:\n";
  for (const ProfileRun& run : profile_runs(cells)) {
    // Runs with the default profile are skipped, so a gap between the printed ranges means those
    // cells hold the default profile.
    if (profile_empty(cells[run.first])) continue;
    out << "  " << cells_in_metres(run.first, run.last) << ": "
        << profile_in_words(cells[run.first]) << '\n';
  }
  out << "objects and approach marks (cell C holds the object of an entry at (C - 1) x 50 m):\n";
  for (size_t i = 0; i < cells.size(); ++i) {
    if (object_layer_empty(cells[i])) continue;
    out << "  " << objects_in_words(cells, i) << '\n';
  }
}

void json_objects(JsonWriter& json, const TrackCell& c) {
  json.member("oggetto", c.oggetto);
  json.member("kind", object_kind_name(c.oggetto));
  json.member("dato1", c.dato1);
  json.member("dato2", c.dato2);
  json.member("dato3", c.dato3);
  json.member("dato4", c.dato4);
  json.member("tempo", c.tempo);
  json.member("preavviso", c.preavviso);
}

void json_profile(JsonWriter& json, const TrackCell& c) {
  json.member("montagna", c.montagna);
  json.member("velocita", c.velocita);
  json.member("pendenza", c.pendenza);
  json.member("aderenza", c.aderenza);
}

void json_track(const std::vector<TrackCell>& cells, const DumpOptions& options, JsonWriter& json) {
  if (options.all) {
    json.key("cells");
    json.begin_array();
    for (size_t i = 0; i < cells.size(); ++i) {
      json.begin_object();
      json.member("cell", i);
      json_objects(json, cells[i]);
      json_profile(json, cells[i]);
      json.end_object();
    }
    json.end_array();
    return;
  }
  json.key("profile");
  json.begin_array();
  for (const ProfileRun& run : profile_runs(cells)) {
    if (profile_empty(cells[run.first])) continue;
    json.begin_object();
    // `first` and `last` are inclusive cell indices, the same span that `cells_in_metres` prints
    // in the text form.
    json.member("first", run.first);
    json.member("last", run.last);
    json_profile(json, cells[run.first]);
    json.end_object();
  }
  json.end_array();
  json.key("objects");
  json.begin_array();
  for (size_t i = 0; i < cells.size(); ++i) {
    // The same filter as in the text path, so both forms list the same cells.
    if (object_layer_empty(cells[i])) continue;
    json.begin_object();
    json.member("cell", i);
    json_objects(json, cells[i]);
    json.end_object();
  }
  json.end_array();
}

}  // namespace

void dump_track(const std::vector<TrackCell>& cells, const DumpOptions& options,
                std::ostream& out) {
  if (!options.json) {
    text_track(cells, options, out);
    return;
  }
  // The writer writes straight to `out`, and closing this outermost object also writes the final
  // newline.
  JsonWriter json(out);
  json.begin_object();
  json.member("file", "track");
  json.member("cell_count", cells.size());
  json_track(cells, options, json);
  json.end_object();
}

}  // namespace brevanto

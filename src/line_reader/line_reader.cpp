#include "line_reader/line_reader.h"

#include <string>

#include "line_reader/keywords.h"
#include "line_reader/line_reading.h"
#include "line_reader/reading_rules.h"
#include "model/rounding.h"

namespace brevanto {
namespace {

constexpr int32_t kMaxLineLength = 1000000;
constexpr int32_t kTrackMargin = 7000;  // metres of track beyond the line's end
constexpr int32_t kRepetitionStep = 50;

// Skips everything up to and including the first field holding the start
// marker. Returns false (code 102) when the file ends first; a start marker
// that is the very last field counts as missing.
bool find_general_section(LineReading& r) {
  do {
    read_keyword(r);
    if (r.in.exhausted()) {
      r.entry_line = 0;  // no entry to point at
      record(r, kNoGeneralSection);
      delete_line_description(r);
      return false;
    }
  } while (!opens_description(r.b.reading.current_field));
  return true;
}

void create_track(Build& b, int32_t length) {
  b.T = length + kTrackMargin;
  b.N = static_cast<int32_t>(rnd(static_cast<double>(b.T) / 50.0));
  b.track.assign(static_cast<size_t>(b.N) + 1, TrackCell{});
  b.has_track = true;
  if (b.geometry_flag != 0) b.grid.create(b.T);
}

bool read_length(LineReading& r) {
  const int32_t length = r.in.i32();
  r.b.slots[kSlotSizes].valore2 = length;
  // A negative length would leave no cell 1 for the integrity fields.
  if (length > kMaxLineLength || length < 0) {
    record(r, kLineLengthOutOfRange);
    delete_line_description(r);
    return false;
  }
  create_track(r.b, length);
  return true;
}

void read_triple(LineReading& r, int slot) {
  ScenarioSlot& s = r.b.slots[static_cast<size_t>(slot)];
  std::array<ReadValue, 3>& read = r.b.km_read[static_cast<size_t>(slot - kSlotKmTre)];
  int32_t* const fields[] = {&s.valore1, &s.valore2, &s.valore3};
  for (size_t i = 0; i < read.size(); ++i) {
    *fields[i] = r.in.i32();
    read[i] = {*fields[i],
               SourcePlace{Source::kLineDescription, r.in.line(), r.in.column(), r.in.width()}};
  }
}

// The stretch with signal repetition in the cab; the keyword field itself
// names the code system.
bool read_repetition(LineReading& r) {
  ScenarioSlot& s = r.b.slots[kSlotCabClock];
  s.valore1 = r.in.i32();
  s.valore2 = r.in.i32();
  BuildError code = kNoRejection;
  const std::string& field = r.b.reading.current_field;
  // The remainder truncates: -50 passes, -25 does not.
  if (s.valore1 % kRepetitionStep != 0) {
    code = kRepetitionStartStep;
  } else if (s.valore2 % kRepetitionStep != 0) {
    code = kRepetitionEndStep;
  } else if (has(field, "4")) {
    s.valore3 = 4;
  } else if (has(field, "9")) {
    s.valore3 = 9;
  } else {
    code = kRepetitionSystem;
  }
  if (code != 0) {
    record(r, code);
    delete_line_description(r);
    return false;
  }
  if (s.valore2 == 0) s.valore3 = 0;
  return true;
}

// Every general keyword the field holds, in their fixed order.
bool apply_general_keywords(LineReading& r) {
  const std::string& f = r.b.reading.current_field;
  SlotTable& slots = r.b.slots;
  Build& b = r.b;
  // Each test notes the entry it takes, for the cross-check of the entry map.
  const auto takes = [&b](bool found, std::string_view word, std::string_view also) {
    if (found) note_taken(b, word, also);
    return found;
  };
  if (takes(has_nocase(f, "lunghezza") && has_nocase(f, "percorso"), "lunghezza", "percorso") &&
      !read_length(r)) {
    return false;
  }
  if (takes(has(f, "tre") && has(f, "progressiva"), "tre", "progressiva")) {
    read_triple(r, kSlotKmTre);
  }
  if (takes(has(f, "due") && has(f, "progressiva"), "due", "progressiva")) {
    read_triple(r, kSlotKmDue);
  }
  if (takes(has(f, "uno") && has(f, "progressiva"), "uno", "progressiva")) {
    read_triple(r, kSlotKmUno);
  }
  if (takes(has(f, "sfondo") && has(f, "uno"), "sfondo", "uno")) {
    slots[kSlotScenery].valore1 = r.in.i32();
  }
  if (takes(has(f, "sfondo") && has(f, "due"), "sfondo", "due")) {
    slots[kSlotScenery].valore3 = r.in.i32();
  }
  if (takes(has(f, "sfondo") && has(f, "tre"), "sfondo", "tre")) {
    slots[kSlotScenery].valore2 = r.in.i32();
  }
  if (takes(has(f, "segnali") && has(f, "ripetizione"), "segnali", "ripetizione") &&
      !read_repetition(r)) {
    return false;
  }
  return true;
}

bool read_general_section(LineReading& r) {
  const std::string& field = r.b.reading.current_field;
  while (!r.in.exhausted()) {
    read_keyword(r);
    if (r.in.exhausted()) break;
    for (int i = 0; i < kGeneralCommentSkips && is_comment(field); ++i) read_keyword(r);
    if (!apply_general_keywords(r)) return false;
    if (is_section_header(field)) break;  // a header closes the general section
  }
  return true;
}

bool read_sections(LineReading& r) {
  return find_general_section(r) && read_general_section(r) && read_body(r);
}

}  // namespace

void read_keyword(LineReading& r) {
  r.b.reading.current_field.assign(r.in.text());
  r.entry_line = r.in.line();
  ReadingState& state = r.b.reading;
  state.line = r.entry_line;
  state.column = r.in.column();
  state.width = r.in.width();
}

void record(LineReading& r, BuildError code) {
  reject(r.b, code);
  locate_rejection(r.b);
  if (r.entry_line == 0) r.b.status.line = r.b.status.column = r.b.status.width = 0;
}

void record_at(LineReading& r, BuildError code, int32_t position) {
  record(r, code);
  r.b.status.position = position;
}

void delete_line_description(LineReading& r) {
  r.fs.remove(r.b.paths.line_description);
}

bool read_line_description(Build& b, FileSystem& fs) {
  b.reading.source = Source::kLineDescription;
  b.reading.line = b.reading.column = b.reading.width = 0;
  b.slots[kSlotScenery].testo = b.identity.name;
  b.slots[kSlotCabClock].testo = b.identity.code;
  if (!fs.exists(b.paths.line_description)) {
    reject(b, kNoLineDescription);
    locate_rejection(b);
    b.status.cause = "no file '" + b.paths.line_description + "'";
    return false;
  }
  const std::string bytes = fs.read(b.paths.line_description);
  LineReading r{b, fs, FieldStream(bytes)};
  return read_sections(r);
}

}  // namespace brevanto

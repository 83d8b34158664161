#include "service_reader/service_reader.h"

#include <string>

#include "line_reader/keywords.h"
#include "line_reader/reading_rules.h"
#include "service_reader/profile.h"
#include "service_reader/service_reading.h"
#include "service_reader/signals.h"
#include "service_reader/stations.h"

namespace brevanto {
namespace {

// Passes over everything up to and including the field that opens the
// description.
void skip_to_start(Build& b, FieldStream& in) {
  do {
    const bool opens = opens_description(in.text());
    b.reading.line = in.line();
    b.reading.column = in.column();
    b.reading.width = in.width();
    if (opens) return;
  } while (!in.exhausted());
}

// Takes the next keyword field into the current field, passing over at most
// two comments; false when the file is exhausted after a field, which is then
// never interpreted.
bool next_keyword_field(Build& b, ServiceReading& r) {
  std::string& field = b.reading.current_field;
  for (int taken = 0; taken <= kCommentSkips; ++taken) {
    field.assign(r.stream.text());
    r.keyword_line = r.stream.line();
    b.reading.line = r.keyword_line;
    b.reading.column = r.stream.column();
    b.reading.width = r.stream.width();
    if (r.stream.exhausted()) return false;
    if (!is_comment(field)) return true;
  }
  return true;  // the third field is taken as it is
}

// Train settings and clock: stored without a check.
Ending read_braked_mass(Build& b, ServiceReading& r) {
  b.slots[kSlotSizes].valore1 = r.stream.i32();
  return Ending::kGoOn;
}
Ending read_cars(Build& b, ServiceReading& r) {
  b.slots[kSlotSizes].valore3 = r.stream.i32();
  return Ending::kGoOn;
}
Ending read_clock(Build& b, ServiceReading& r) {
  ScenarioSlot& cab = b.slots[kSlotCabClock];
  cab.intero3 = r.stream.i16();
  cab.intero4 = r.stream.i16();
  cab.intero5 = r.stream.i16();
  return Ending::kGoOn;
}
Ending read_sand(Build& b, ServiceReading& r) {
  b.slots[kSlotCabClock].intero1 = r.stream.i16();
  return Ending::kGoOn;
}

// A keyword is found when the field holds its word (and its second word, if
// any), letter case ignored.
struct EntryKeyword {
  std::string_view word;
  std::string_view also;
  Ending (*handler)(Build&, ServiceReading&);
};

constexpr EntryKeyword kKeywords[] = {
    {"frenata", "massa", read_braked_mass}, {"vetture", "", read_cars},
    {"velocit", "", read_speed_line},       {"aderenza", "", read_adhesion_line},
    {"orologio", "", read_clock},           {"sabbia", "", read_sand},
    {"segnale", "", read_signal_line},      {"rallentamento", "", read_slowdown_line},
    {"abbattimento", "", read_code_line},   {"stazione", "", read_station},
};

// Runs every keyword test on the current field, in the fixed order; each
// keyword found takes its values from the stream at once.
Ending interpret(Build& b, ServiceReading& r) {
  const std::string& field = b.reading.current_field;
  for (const EntryKeyword& k : kKeywords) {
    if (!has_nocase(field, k.word) || !has_nocase(field, k.also)) continue;
    note_taken(b, k.word, k.also);
    if (const Ending ending = k.handler(b, r); ending != Ending::kGoOn) return ending;
  }
  return Ending::kGoOn;
}

// The kilometre reference points were read with the line description; their
// first and second values must be multiples of 50.
void check_km_references(Build& b) {
  for (int slot : {kSlotKmTre, kSlotKmDue, kSlotKmUno}) {
    const ScenarioSlot& point = b.slots[static_cast<size_t>(slot)];
    if (point.valore1 % 50 != 0 || point.valore2 % 50 != 0) {
      reject(b, kKmReferenceStep);
      // The points come from the line description's general section.
      b.status.source = Source::kLineDescription;
      b.status.line = b.status.column = b.status.width = 0;
    }
  }
}

}  // namespace

void read_service_description(Build& b, FileSystem& fs) {
  b.reading.source = Source::kServiceDescription;
  b.reading.line = b.reading.column = b.reading.width = 0;
  const std::string bytes = fs.read(b.paths.service_description);
  ServiceReading r(bytes);
  skip_to_start(b, r.stream);
  Ending ending = Ending::kGoOn;
  while (ending == Ending::kGoOn && !r.stream.exhausted() && next_keyword_field(b, r)) {
    ending = interpret(b, r);
  }
  fs.remove(b.paths.service_description);
  if (ending == Ending::kAtOnce) return;
  finish_profile(b, r);
  check_km_references(b);
}

}  // namespace brevanto

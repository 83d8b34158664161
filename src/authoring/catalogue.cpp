/*
 * Keeps every entry of both text sources as constant tables: one array of value specs per kind of
 * entry, and kEntries, which ties each keyword to its source, section, recognition words, values
 * and cell rule. The lookups walk kEntries in its written order, so row order decides which entry
 * a field matches first, and section_entries needs each section's rows to stand together. The type
 * helpers give a value type's name and range, and read_number reads a field by that type, so
 * callers can describe, check and parse values from one table.
 */
#include "authoring/catalogue.h"

#include <limits>
#include <string>

#include "line_reader/keywords.h"

namespace brevanto {
namespace {

using V = ValueSpec;
// Short aliases for the four value types keep each table row on one or two lines.
constexpr ValueType I32 = ValueType::kInt32;
constexpr ValueType I16 = ValueType::kInt16;
constexpr ValueType U8 = ValueType::kUint8;
constexpr ValueType TEXT = ValueType::kText;

// Each value table lists its values in the order they follow the keyword. A row gives the name,
// the unit (empty when none), the type, the example that example_line writes, and the meaning
// shown to authors.
constexpr V kLength[] = {{"length", "m", I32, "3000", "length of the line, 0 to 1000000"}};
// One table serves all three kilometre reference points, which take the same three values.
constexpr V kReference[] = {
    {"first", "m", I32, "0", "first value, a multiple of 50"},
    {"second", "m", I32, "0", "second value, a multiple of 50"},
    {"third", "", I32, "0", "third value"},
};
// Shared by the three sfondo rows of kEntries.
constexpr V kBackground[] = {{"background", "", I32, "1", "the scenery setting"}};
constexpr V kRepetition[] = {
    {"start", "m", I32, "0", "start of the stretch, a multiple of 50"},
    {"end", "m", I32, "0", "end of the stretch, a multiple of 50; 0: no repetition"},
};
constexpr V kGradient[] = {
    {"position", "m", I32, "0", "from here on"},
    {"gradient", "", I32, "0", "the gradient in force (a signed whole number; 0 is level)"},
};
// With the example values, the curve covers metres 501 to 800, that is start + 1 to start +
// length.
constexpr V kCurve[] = {
    {"start", "m", I32, "500", "the curve turns from the metre after this one"},
    {"length", "m", I32, "300", "metres of the curve"},
};
constexpr V kTunnel[] = {
    {"inizio", "m", I32, "1000", "start of the tunnel"},
    {"fine", "m", I32, "1400", "end of the tunnel"},
    {"tipo", "", I32, "1", "type; above 10: a long tunnel of type tipo - 10"},
};
// Side s's three speeds and stripes come first, then side d's. The side-d speeds are 0 in the
// example, which keeps them within their rule of a multiple of 5 below 100.
constexpr V kSpeedBoard[] = {
    {"posizione", "m", I32, "1500", "where the board stands"},
    {"vas", "km/h", I32, "90", "speed a, side s"},
    {"vbs", "km/h", I32, "90", "speed b, side s"},
    {"vcs", "km/h", I32, "90", "speed c, side s"},
    {"strisces", "", I32, "0", "stripes, side s, 0 to 9"},
    {"vad", "km/h", I32, "0", "speed a, side d, a multiple of 5 below 100"},
    {"vbd", "km/h", I32, "0", "speed b, side d, a multiple of 5 below 100"},
    {"vcd", "km/h", I32, "0", "speed c, side d, a multiple of 5 below 100"},
    {"strisced", "", I32, "0", "stripes, side d, 0 to 9"},
};
// The text value stands last because it runs to the end of the line; read_number passes over it.
constexpr V kIndicationBoard[] = {
    {"position", "m", I32, "2000", "where the board stands"},
    {"text", "", TEXT, "(Stazione)(Centrale)", "the board's text, to the end of the line"},
};
constexpr V kBrakedMass[] = {{"percentage", "%", I32, "135", "braked-mass percentage"}};
constexpr V kCars[] = {{"cars", "", I32, "6", "number of cars"}};
// The example 90 km/h is stored as 90 / 5 = 18 steps.
constexpr V kSpeedLimit[] = {
    {"position", "m", I32, "0", "from here on; the first line at 0, positions growing"},
    {"speed", "km/h", I32, "90", "the speed limit in force, stored in steps of 5 km/h"},
};
constexpr V kAdhesion[] = {
    {"position", "m", I32, "0", "from here on; the first line at 0, positions growing"},
    {"adhesion", "", I32, "100", "the adhesion in force, 0 to 255"},
};
// These values are 16-bit, so their type range, -32768 to 32767, is wider than the hours and
// minutes the meanings allow.
constexpr V kClock[] = {
    {"hours", "h", I16, "7", "clock at the start: hours, 0 to 23"},
    {"minutes", "min", I16, "0", "minutes, 0 to 59"},
    {"seconds", "s", I16, "45", "seconds, 0 to 59"},
};
constexpr V kSand[] = {{"sand", "", I16, "100", "sand"}};
// Eleven values; the example's sx of 2 is the case in which tempo, 255, is kept.
constexpr V kSignal[] = {
    {"posizione", "m", I32, "1400", "where the signal stands"},
    {"sx", "", I32, "2", "s-side value; 2 keeps tempo in the cell"},
    {"s1", "", I32, "4", "first s-side value, paired with d1"},
    {"s2", "", I32, "1", "second s-side value, paired with d2"},
    {"s3", "", I32, "1", "third s-side value, paired with d3"},
    {"rapp", "", I32, "0", "value kept with sx and dx"},
    {"dx", "", I32, "2", "d-side value, kept with sx"},
    {"d1", "", I32, "2", "first d-side value, paired with s1"},
    {"d2", "", I32, "1", "second d-side value, paired with s2"},
    {"d3", "", I32, "1", "third d-side value, paired with s3"},
    {"tempo", "", I32, "255",
     "time value, kept only when sx is 2 (in a byte; 1 to 100 become 101)"},
};
constexpr V kSlowdown[] = {
    {"x", "m", I32, "2000", "start of the slowdown"},
    {"v", "", I32, "30", "speed value of the slowdown"},
    {"l", "m", I32, "500", "length of the slowdown"},
    {"f_tt", "", I32, "1", "value of the start and end boards"},
    {"f_ta", "", I32, "0", "non-zero: approach marks before the warning board"},
    {"d_v", "", I32, "0", "further value of the boards and approach marks"},
};
// The example code 1 makes a cab code point; a code of 0 or any negative code would make a code
// cut.
constexpr V kCodeLine[] = {
    {"position", "m", I32, "2500", "where the code point stands"},
    {"code", "", I32, "1", "1 or more: a cab code point with this code; below 1: a code cut"},
};
// Seventeen values of mixed widths: the 8-bit ones read as 0 to 255, and the name, a text, comes
// last. The example type 23 is below 25, so it lays a stop marker.
constexpr V kStation[] = {
    {"position", "m", I32, "0", "middle of the station, a multiple of 50"},
    {"type", "", U8, "23", "below 25: a stop marker; 5 and 6: short platforms; 7 and 8: long"},
    {"length", "m", I32, "500", "a multiple of 100"},
    {"first byte", "", U8, "0", "carried for the simulator"},
    {"second byte", "", U8, "0", "cleared below 600 m and for the first station"},
    {"third byte", "", U8, "0", "non-zero lengthens the station by 50 m"},
    {"value 7", "", I16, "0", "carried for the simulator"},
    {"value 8", "", I16, "0", "carried for the simulator"},
    {"value 9", "", U8, "0", "carried for the simulator"},
    {"value 10", "", I16, "4", "carried for the simulator"},
    {"value 11", "", I16, "1", "carried for the simulator"},
    {"value 12", "", I16, "1", "carried for the simulator"},
    {"value 13", "", U8, "1", "carried for the simulator"},
    {"hours", "h", I32, "7", "scheduled time: hours"},
    {"minutes", "min", I32, "1", "scheduled time: minutes"},
    {"seconds", "s", I32, "0", "scheduled time: seconds"},
    {"name", "", TEXT, "INIZIO", "the station's name, to the end of the line"},
};

constexpr Source L = Source::kLineDescription;
constexpr Source S = Source::kServiceDescription;
constexpr Section G = Section::kGeneral;
constexpr Section B = Section::kBody;
constexpr Section SV = Section::kService;

// A row that gives neither of these takes kNone and lays no object, by the EntrySpec defaults.
constexpr CellRule O = CellRule::kObject;
constexpr CellRule P = CellRule::kProfile;

// Rows stand in the readers' order, grouped by section: eight general rows, five body rows, then
// the service rows. find_entry returns the first row of a section that recognises a field, so a
// field carrying the words of two rows goes to the earlier one. The reference points, the
// backgrounds and the repetition match letter case exactly.
constexpr EntrySpec kEntries[] = {
    {"lunghezza percorso", L, G, "lunghezza", "percorso", false, kLength, "the length of the line"},
    {"progressiva chilometrica tre", L, G, "tre", "progressiva", true, kReference,
     "kilometre reference point three"},
    {"progressiva chilometrica due", L, G, "due", "progressiva", true, kReference,
     "kilometre reference point two"},
    {"progressiva chilometrica uno", L, G, "uno", "progressiva", true, kReference,
     "kilometre reference point one"},
    {"sfondo uno", L, G, "sfondo", "uno", true, kBackground, "background one"},
    {"sfondo due", L, G, "sfondo", "due", true, kBackground, "background two"},
    {"sfondo tre", L, G, "sfondo", "tre", true, kBackground, "background three"},
    {"ripetizione segnali 4 codici", L, G, "segnali", "ripetizione", true, kRepetition,
     "the stretch with signal repetition in the cab; the keyword's 4 or 9 names the code system"},
    {"pendenza", L, B, "pendenza", "", false, kGradient, "a gradient from a position on", P, false},
    {"curvas5", L, B, "curva", "", false, kCurve,
     "a curve over the metres start + 1 to start + length: s turns left, d right, the digit 1 to "
     "6 is its class (radius 10000 to 333 m); read only when the geometry file is built"},
    {"montagna", L, B, "montagna", "", false, kTunnel, "a tunnel", P, false},
    {"indicatori_vmax", L, B, "indicatori_v", "", false, kSpeedBoard,
     "a maximum-speed indicator board", O, true},
    {"cartello_indicatore", L, B, "indicat", "cartello", false, kIndicationBoard,
     "an indication board with its text", O, true},
    {"percentuale massa frenata", S, SV, "frenata", "massa", false, kBrakedMass,
     "the train's braked-mass percentage"},
    {"numero vetture", S, SV, "vetture", "", false, kCars, "the number of cars"},
    {"velocita", S, SV, "velocit", "", false, kSpeedLimit, "a speed limit from a position on", P,
     false},
    {"aderenza", S, SV, "aderenza", "", false, kAdhesion, "the adhesion from a position on", P,
     false},
    {"orologio", S, SV, "orologio", "", false, kClock, "the clock at the start"},
    {"sabbia", S, SV, "sabbia", "", false, kSand, "the sand"},
    {"segnale", S, SV, "segnale", "", false, kSignal, "a signal", O, true},
    {"rallentamento", S, SV, "rallentamento", "", false, kSlowdown,
     "a slowdown with its warning, start and end boards", O, true},
    {"abbattimento", S, SV, "abbattimento", "", false, kCodeLine, "a cab code point or code cut", P,
     true},
    {"stazione", S, SV, "stazione", "", false, kStation, "a station with its timetable", O, false},
};

// An empty word holds in any field, so a row with no `also` is decided by `word` alone. Otherwise
// has or has_nocase tests the word, as exact_case picks.
bool holds(std::string_view field, std::string_view word, bool exact_case) {
  if (word.empty()) return true;
  return exact_case ? has(field, word) : has_nocase(field, word);
}

}  // namespace

std::span<const EntrySpec> entry_catalogue() {
  return kEntries;
}

// Both words must hold: the row "sfondo due" takes a field only when it carries both "sfondo" and
// "due", in exact case.
bool recognises(const EntrySpec& entry, std::string_view field) {
  return holds(field, entry.word, entry.exact_case) && holds(field, entry.also, entry.exact_case);
}

// Skips to the first row of the section, then extends over the rows that follow with the same
// section. For kBody, first stops at index 8 (pendenza) and end at 13, giving five rows. A section
// without rows yields an empty span.
std::span<const EntrySpec> section_entries(Section section) {
  const std::span<const EntrySpec> all(kEntries);
  size_t first = 0;
  while (first < all.size() && all[first].section != section) ++first;
  size_t end = first;
  while (end < all.size() && all[end].section == section) ++end;
  return all.subspan(first, end - first);
}

const EntrySpec* find_entry(Section section, std::string_view field) {
  for (const EntrySpec& entry : section_entries(section)) {
    if (recognises(entry, field)) return &entry;
  }
  return nullptr;
}

// Sections are tried general, body, then service, so a field that rows of two sections recognise
// resolves to the earlier section.
const EntrySpec* find_any_entry(std::string_view field) {
  for (Section section : {Section::kGeneral, Section::kBody, Section::kService}) {
    if (const EntrySpec* entry = find_entry(section, field)) return entry;
  }
  return nullptr;
}

std::string_view type_name(ValueType type) {
  switch (type) {
    case ValueType::kInt32:
      return "32-bit";
    case ValueType::kInt16:
      return "16-bit";
    case ValueType::kUint8:
      return "8-bit";
    case ValueType::kText:
      return "text";
  }
  return "text";
}

// kUint8 and kText fall to 0: an 8-bit value starts at 0, and text has no range.
int64_t type_low(ValueType type) {
  switch (type) {
    case ValueType::kInt32:
      return std::numeric_limits<int32_t>::min();
    case ValueType::kInt16:
      return std::numeric_limits<int16_t>::min();
    default:
      return 0;
  }
}

// Text yields 0, so its range reads 0 to 0; kUint8 gives 0 to 255 together with type_low.
int64_t type_high(ValueType type) {
  switch (type) {
    case ValueType::kInt32:
      return std::numeric_limits<int32_t>::max();
    case ValueType::kInt16:
      return std::numeric_limits<int16_t>::max();
    case ValueType::kUint8:
      return std::numeric_limits<uint8_t>::max();
    case ValueType::kText:
      break;
  }
  return 0;
}

// Each example follows a comma and a space: the sabbia row gives "sabbia, 100".
std::string example_line(const EntrySpec& entry) {
  std::string line(entry.keyword);
  for (const ValueSpec& value : entry.values) line += ", " + std::string(value.example);
  return line;
}

// Widens each number to int64_t so that all widths share one return type. A text field is consumed
// by in.text(), so any later read starts at the next field. Read failures are left to the caller,
// as values_given expects.
int64_t read_number(FieldStream& in, ValueType type) {
  switch (type) {
    case ValueType::kInt32:
      return in.i32();
    case ValueType::kInt16:
      return in.i16();
    case ValueType::kUint8:
      return in.u8();
    case ValueType::kText:
      in.text();
      return 0;
  }
  return 0;
}

}  // namespace brevanto

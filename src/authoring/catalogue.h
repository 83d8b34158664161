#pragma once
// The entry catalogue: every entry of both text sources, as an author writes
// it, where it may stand, the values that follow it in order and what it
// means. The readers keep their own logic; a test reads every entry through
// them and holds the catalogue to what they take. The warnings, `explain`,
// the format reference and `new` are made from this table.
#include <cstdint>
#include <span>
#include <string_view>

#include "line_reader/field_stream.h"
#include "model/build_status.h"

namespace brevanto {

enum class ValueType : uint8_t { kInt32, kInt16, kUint8, kText };

// Where an entry may stand.
enum class Section : uint8_t {
  kGeneral,  // the line description's general section, after "[generale]"
  kBody,     // the line description after the general section
  kService,  // the service description after "[generale]"
};

// The cell a position (the entry's first value) lands in: the object cell
// rnd(x / 50 + 1), the profile cell rnd(x / 50), or none.
enum class CellRule : uint8_t { kNone, kObject, kProfile };

struct ValueSpec {
  std::string_view name;
  std::string_view unit;  // "m", "km/h", "" when none
  ValueType type;
  std::string_view example;  // a sound value, as written in the example line
  std::string_view meaning;
};

struct EntrySpec {
  std::string_view keyword;  // as an author usually writes it
  Source source;
  Section section;
  // Recognition, as the reader does it: the field holds `word` (and `also`,
  // when not empty), letter case ignored unless `exact_case`.
  std::string_view word;
  std::string_view also;
  bool exact_case;
  std::span<const ValueSpec> values;
  std::string_view meaning;
  CellRule cell = CellRule::kNone;
  // Lays an object (`oggetto`) into the cell its position lands in; a
  // station's stop marker lands by a rule of its own.
  bool lays_object = false;
};

// Every entry, in the order the readers test them: the general section, the
// body, then the service description.
std::span<const EntrySpec> entry_catalogue();

// The entries of one section, in the readers' order.
std::span<const EntrySpec> section_entries(Section section);

// Whether `field` carries the entry's keyword.
bool recognises(const EntrySpec& entry, std::string_view field);

// The first entry of `section` that `field` carries, or nullptr.
const EntrySpec* find_entry(Section section, std::string_view field);

// The entry of either source whose keyword `field` carries, the general
// section first; nullptr when none.
const EntrySpec* find_any_entry(std::string_view field);

// "32-bit", "16-bit", "8-bit", "text" and the range of a number type.
std::string_view type_name(ValueType type);
int64_t type_low(ValueType type);
int64_t type_high(ValueType type);

// The next field read as a number of `type`'s width, as the readers read it
// (a ReadFailure when the file ends first or it does not fit); a text field is
// passed over and reads as 0.
int64_t read_number(FieldStream& in, ValueType type);

// The entry written out with its example values: "segnale, 1400, 2, ...".
std::string example_line(const EntrySpec& entry);

}  // namespace brevanto

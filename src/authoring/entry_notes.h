#pragma once
// What the build does with each value of every catalogue entry: where it
// lands (the cell or slot field), what it is combined with, the rules it
// must keep and the rejections it can cause. A value the compiler only
// stores for the simulator says so. The notes stand in the catalogue's
// order, one for each value; a test holds them to it.
#include <span>
#include <string>
#include <string_view>

#include "authoring/catalogue.h"

namespace brevanto {

struct ValueNote {
  std::string_view rule;   // what the value must keep to, beyond its width; "" when nothing
  std::string_view lands;  // the field it lands in and what the build does with it
};

struct EntryNotes {
  std::string_view keyword;  // the catalogue entry's keyword
  std::string_view purpose;  // what the entry is for, in a sentence or two
  std::span<const ValueNote> values;
  std::string_view codes;  // the rules it can break: "code-15, code-16"
};

// The notes of `entry`; every catalogue entry has them.
const EntryNotes& entry_notes(const EntrySpec& entry);

// The first line of `bytes` (a shipped source, lines ended by LF) whose
// first field carries the entry, without its line end; "" when none.
std::string_view shipped_line(const EntrySpec& entry, std::string_view bytes);

// An entry's explanation as `scenario-tool explain KEYWORD` prints it, with
// the example and the values the shipped source of its kind (lines ended by
// LF) gives.
std::string entry_explain_text(const EntrySpec& entry, std::string_view shipped_source);

// Where an entry stands, for people: "line description, general section".
std::string_view section_name(Section section);

}  // namespace brevanto

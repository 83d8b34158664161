#pragma once
// The entry map: every entry of both sources that the warnings' walk
// recognises, read by the field stream and the readers' own rules
// (`line_reader/reading_rules.h`): its catalogue entry, where its keyword and
// each of its values stand (a value may sit on a later line, a quoted one may
// run over line ends), and whether the readers reached it. The editor's
// outline, hover and completion, the preview's places of objects and the
// fuzzer's cross-check of the readers are made from it.
#include <optional>
#include <string_view>
#include <vector>

#include "authoring/catalogue.h"
#include "authoring/lint.h"

namespace brevanto {

// A stretch of a source: lines and columns (bytes) from 1, the end column
// just past the last byte.
struct TextRange {
  int32_t line = 0;
  int32_t column = 0;
  int32_t end_line = 0;
  int32_t end_column = 0;
};

// One field: where it stands and its text, a view into the walked source's
// bytes (a number as written, a text as the stream reads it, without quotes).
struct MappedField {
  TextRange range;
  std::string_view text;
};

enum class FieldRole : uint8_t {
  kEntry,    // a keyword field that an entry of its section recognised
  kHeader,   // the start marker, or a section header where a keyword stands
  kUnknown,  // any other field read where a keyword stands
};

struct MappedEntry {
  FieldRole role = FieldRole::kUnknown;
  const EntrySpec* catalogued = nullptr;  // its catalogue entry, for kEntry
  Source source = Source::kNone;
  Section section = Section::kGeneral;  // where the walk stood
  MappedField keyword;
  std::vector<MappedField> values;  // in order; fewer than listed when the file ends in them
  bool reached = true;              // the readers read it (see `mark_reached`)
};

// In the order of the walk: the line description, then the service
// description. A field that carries two entries gives two.
struct EntryMap {
  std::vector<MappedEntry> entries;
};

// Walks the sources of `input` once; `warnings`, when given, receives the
// walk's warnings (as `lint_sources` returns them). The map's views point
// into the bytes of `input`.
EntryMap map_entries(const LintInput& input, std::vector<Diagnostic>* warnings = nullptr);

// Marks what the readers never reached, from a build of the same sources:
// what follows a rejection in its source, and the service description when
// the line reader stopped before it.
void mark_reached(EntryMap& map, const BuildStatus& status);

// The field of `source` at `line`, `column` (from 1; a column just past a
// field still counts as in it): the entry and the index of the field (0 the
// keyword, k the k-th value); nullopt when none.
struct FieldAt {
  const MappedEntry* entry = nullptr;
  size_t field = 0;
};
std::optional<FieldAt> field_at(const EntryMap& map, Source source, int32_t line, int32_t column);

// The section in force at a place of `source`: nullopt before the start
// marker, where nothing is read.
std::optional<Section> section_at(const EntryMap& map, Source source, int32_t line, int32_t column);

// The range from an entry's keyword to its last value.
TextRange entry_range(const MappedEntry& entry);

}  // namespace brevanto

/*
 * Builds hover text and keyword completions for the field under the editor's cursor in one source.
 * Both entry points map the source with map_of and turn the editor's zero-based position into the
 * one-based line and column the entry map uses. They then look up the field there with field_at. A
 * keyword field gets its catalogue entry's help. A value field gets value_help, which reads the
 * written value as the build would and, for a position, traces it to its cell in the last build.
 * Completion offers the catalogue entries of the section at the cursor whose keyword holds what
 * has been typed.
 */
#include "lsp/entry_help.h"

#include <algorithm>
#include <cctype>

#include "authoring/catalogue.h"
#include "authoring/entry_notes.h"
#include "line_reader/field_stream.h"
#include "line_reader/keywords.h"
#include "lsp/outline.h"
#include "model/rounding.h"
#include "platform/cp1252.h"

namespace brevanto::lsp {
namespace {

// Gives one markdown line per value, e.g. value 2 named x with unit m gives "2. `x` (m), <type>:
// <meaning>". The unit part is left out when the spec has none.
std::string value_line(size_t index, const ValueSpec& v) {
  std::string text = std::to_string(index) + ". `" + std::string(v.name) + "`";
  if (!v.unit.empty()) text += " (" + std::string(v.unit) + ")";
  text += ", " + std::string(type_name(v.type)) + ": " + std::string(v.meaning);
  return text;
}

std::string values_list(const EntrySpec& entry) {
  std::string text;
  for (size_t i = 0; i < entry.values.size(); ++i) {
    text += value_line(i + 1, entry.values[i]) + "\n";
  }
  return text;
}

// Puts the bold keyword and its meaning first, then the numbered values, then the entry's example
// line in a fenced code block.
std::string keyword_help(const EntrySpec& entry) {
  return "**" + std::string(entry.keyword) + "**: " + std::string(entry.meaning) + "\n\n" +
         values_list(entry) + "\n```\n" + example_line(entry) + "\n```";
}

// The value as the field stream reads it into its width.
std::string read_as(const ValueSpec& v, std::string_view field) {
  // Text is shown converted from Windows-1252 to UTF-8 for the editor. Numbers go through
  // read_number, so the hover shows the value the build would use.
  if (v.type == ValueType::kText) return "read as the text \"" + cp1252_to_utf8(field) + "\"";
  FieldStream in(field);
  try {
    return "read as " + std::to_string(read_number(in, v.type));
  } catch (const ReadFailure&) {
    // A ReadFailure from read_number is reported with the type's range, type_low to type_high.
    return "too wide for its field (" + std::to_string(type_low(v.type)) + " to " +
           std::to_string(type_high(v.type)) + "): the build fails with code 25";
  }
}

// Where a position lands, in the terms `dump` uses: the cell C of an object
// is shown at (C - 1) x 50 m, a profile cell C as the 50 m from C x 50.
std::string cell_help(const EntrySpec& entry, int64_t metres, const Build* built) {
  // Positions of other entries fall in 50 m cells, e.g. 1250 m gives 1250 / 50 = 25, shown as
  // 1250-1300 m.
  const int64_t cell =
      entry.cell == CellRule::kObject ? object_cell(metres) : rnd(static_cast<double>(metres) / 50);
  // Entries that lay an object use the object form even when their cell rule is not kObject.
  const bool object = entry.cell == CellRule::kObject || entry.lays_object;
  std::string text =
      "lands in cell " + std::to_string(cell) + " (" +
      (object ? std::to_string((cell - 1) * 50) + " m, as `dump` shows its objects"
              : std::to_string(cell * 50) + "-" + std::to_string(cell * 50 + 50) + " m") +
      ")";
  // Without a build holding a track, only the landing cell is told.
  if (built == nullptr || !built->has_track) return text;
  // Cells 0 to N inclusive are on the track, and this check guards the index used just below.
  if (cell < 0 || cell > built->N) {
    return text + ", outside the track (cells 0 to " + std::to_string(built->N) + ")";
  }
  const TrackCell& c = built->track[static_cast<size_t>(cell)];
  text += "; after the build it holds: " + std::string(object_kind_name(c.oggetto));
  const PlacedObject by = occupant(*built, cell);
  // The source line is named only when the cell's occupant is of the kind the cell holds and was
  // placed by an entry, not by the track itself.
  if (c.oggetto != 0 && by.kind == c.oggetto && by.entry.source != Source::kTrack) {
    text += " (line " + std::to_string(by.entry.line) + ")";
  }
  // Speed is kept in 5 km/h steps and gradient offset by 100, e.g. velocita 16 and pendenza 103
  // show as 80 km/h and gradient 3.
  text += ", speed limit " + std::to_string(c.velocita * 5) + " km/h, gradient " +
          std::to_string(static_cast<int>(c.pendenza) - 100) + ", adhesion " +
          std::to_string(c.aderenza);
  return text;
}

std::string lower(std::string_view text) {
  std::string out(text);
  // The unsigned char cast keeps tolower defined for Windows-1252 bytes above 127.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

Range range_in(const MappedField& field) {
  return range_of(field.range);
}

// A field read where a keyword stands right after an entry's last value, on
// its line: a value too many.
const MappedEntry* surplus_of(const EntryMap& map, const MappedEntry& field) {
  // Finds the entry just before `field` in map order by address, so `field` must be an element of
  // map.entries.
  const MappedEntry* before = nullptr;
  for (const MappedEntry& e : map.entries) {
    if (&e == &field) break;
    before = &e;
  }
  if (before == nullptr || before->role != FieldRole::kEntry || before->values.empty()) {
    return nullptr;
  }
  // It is a surplus only when the previous entry's last value ends on the line where the stray
  // field starts.
  return before->values.back().range.end_line == field.keyword.range.line ? before : nullptr;
}

// Whether a field stands on `line` before `column`.
bool field_before(const EntryMap& map, Source source, int32_t line, int32_t column) {
  // Any field of this source that starts left of the cursor on that line counts, so completion is
  // refused between an entry's fields.
  for (const MappedEntry& e : map.entries) {
    if (e.source != source) continue;
    if (e.keyword.range.line == line && e.keyword.range.column < column) return true;
    for (const MappedField& v : e.values) {
      if (v.range.end_line == line && v.range.column < column) return true;
    }
  }
  return false;
}

// Field lookups use this tag to ignore entries of the other description.
Source source_of(Role role) {
  return role == Role::kLine ? Source::kLineDescription : Source::kServiceDescription;
}

}  // namespace

std::string value_help(const EntrySpec& entry, size_t index, std::string_view field,
                       const Build* built) {
  // `index` must lie within entry.values, and entry_notes(entry).values is indexed the same way
  // below.
  const ValueSpec& v = entry.values[index];
  std::string text = "`" + std::string(entry.keyword) + "`, value " + value_line(index + 1, v) +
                     "\n\n" + read_as(v, field);
  // Only the first value of an entry with a cell rule is a position. A field that cannot be read
  // as a 32-bit integer just leaves out the cell help.
  if (index == 0 && entry.cell != CellRule::kNone) {
    try {
      text += "; " + cell_help(entry, FieldStream(field).i32(), built);
    } catch (const ReadFailure&) {
    }
  }
  const ValueNote& note = entry_notes(entry).values[index];
  if (!note.rule.empty()) text += "\n\nrule: " + std::string(note.rule);
  text += "\n\nbuild: " + std::string(note.lands);
  return text;
}

std::optional<Hover> hover_at(Role role, std::string_view bytes, Position at, const Build* built) {
  const std::string text(bytes);
  const EntryMap map = map_of(role, text);
  // The protocol counts lines and characters from zero, the entry map from one.
  const auto line = static_cast<int32_t>(at.line + 1);
  const auto column = static_cast<int32_t>(at.character + 1);
  const std::optional<FieldAt> f = field_at(map, source_of(role), line, column);
  if (!f) return std::nullopt;
  const MappedEntry& e = *f->entry;
  Hover hover;
  if (e.role != FieldRole::kEntry) {
    // A non-entry field gets a hover only when it is an unknown field read right after a complete
    // entry's last value on its line.
    const MappedEntry* full = e.role == FieldRole::kUnknown ? surplus_of(map, e) : nullptr;
    if (full == nullptr) return std::nullopt;
    hover.range = range_in(e.keyword);
    hover.markdown = "`" + std::string(full->catalogued->keyword) + "` takes " +
                     std::to_string(full->catalogued->values.size()) +
                     " values: this field is read as the next keyword field";
    return hover;
  }
  // Field 0 is the keyword, and field n is value n - 1.
  const MappedField& field = f->field == 0 ? e.keyword : e.values[f->field - 1];
  hover.range = range_in(field);
  hover.markdown = f->field == 0 ? keyword_help(*e.catalogued)
                                 : value_help(*e.catalogued, f->field - 1, field.text, built);
  return hover;
}

std::vector<Completion> completions_at(Role role, std::string_view bytes, Position at) {
  std::vector<Completion> out;
  const std::string text(bytes);
  const EntryMap map = map_of(role, text);
  const Source source = source_of(role);
  const auto line = static_cast<int32_t>(at.line + 1);
  const auto column = static_cast<int32_t>(at.character + 1);
  const std::optional<FieldAt> f = field_at(map, source, line, column);
  // Away from any field, the completion is inserted at the cursor; on a keyword field it replaces
  // the whole field.
  Range replace = {at, at};
  if (f) {
    if (f->field != 0) return out;  // a value
    replace = range_in(f->entry->keyword);
  } else if (field_before(map, source, line, column)) {
    return out;  // between the fields of an entry
  }
  const std::optional<Section> section = section_at(map, source, line, column);
  if (!section) return out;
  // What has been typed of the keyword field, up to the cursor.
  std::string typed;
  if (f) {
    const MappedField& k = f->entry->keyword;
    // Takes the keyword up to the cursor, clamped to the field, e.g. "curva" at column 1 with the
    // cursor at column 4 gives "cur". A cursor before the field gives "", which every keyword
    // holds.
    typed = lower(
        k.text.substr(0, static_cast<size_t>(std::clamp<int64_t>(
                             column - k.range.column, 0, static_cast<int64_t>(k.text.size())))));
  }
  for (const EntrySpec& entry : entry_catalogue()) {
    // Matching is a case-blind substring test, not a prefix test.
    if (entry.section != section || lower(entry.keyword).find(typed) == std::string::npos) continue;
    Completion c{std::string(entry.keyword), std::string(entry.meaning), values_list(entry),
                 std::string(entry.keyword), example_line(entry),        replace};
    // Appends numbered placeholders, e.g. values a and b give "kw, ${1:a}, ${2:b}".
    for (size_t i = 0; i < entry.values.size(); ++i) {
      c.snippet += ", ${" + std::to_string(i + 1) + ":" + std::string(entry.values[i].name) + "}";
    }
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace brevanto::lsp

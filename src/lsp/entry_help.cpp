#include "lsp/entry_help.h"

#include "authoring/catalogue.h"
#include "line_reader/field_stream.h"
#include "line_reader/keywords.h"
#include "lsp/line_fields.h"
#include "model/rounding.h"
#include "platform/cp1252.h"

namespace brevanto::lsp {
namespace {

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

std::string keyword_help(const EntrySpec& entry) {
  return "**" + std::string(entry.keyword) + "**: " + std::string(entry.meaning) + "\n\n" +
         values_list(entry) + "\n```\n" + example_line(entry) + "\n```";
}

// The value as the field stream reads it into its width.
std::string read_as(const ValueSpec& v, std::string_view field) {
  if (v.type == ValueType::kText) return "read as the text \"" + cp1252_to_utf8(field) + "\"";
  FieldStream in(field);
  try {
    int64_t value = 0;
    if (v.type == ValueType::kInt32) value = in.i32();
    if (v.type == ValueType::kInt16) value = in.i16();
    if (v.type == ValueType::kUint8) value = in.u8();
    return "read as " + std::to_string(value);
  } catch (const ReadFailure&) {
    return "too wide for its field (" + std::to_string(type_low(v.type)) + " to " +
           std::to_string(type_high(v.type)) + "): the build fails with code 25";
  }
}

// Entries that lay an object at their position, in cell rnd(x / 50 + 1);
// the profile entries take rnd(x / 50).
bool lays_object(const EntrySpec& entry) {
  for (std::string_view word :
       {"segnale", "rallentamento", "stazione", "indicatori_v", "indicat", "abbattimento"}) {
    if (entry.word == word) return word != "abbattimento";
  }
  return false;
}

std::string cell_help(const EntrySpec& entry, int64_t metres, const Build* built) {
  const bool object = lays_object(entry);
  const int64_t cell = object ? object_cell(metres) : rnd(static_cast<double>(metres) / 50);
  std::string text = "lands in cell " + std::to_string(cell) + ", at " +
                     std::to_string(object ? object_metre(cell) : profile_metre(cell)) + " m";
  if (built == nullptr || !built->has_track) return text;
  if (cell < 0 || cell > built->N) {
    return text + ", outside the track (cells 0 to " + std::to_string(built->N) + ")";
  }
  const TrackCell& c = built->track[static_cast<size_t>(cell)];
  text += "; after the build it holds: " + std::string(object_kind_name(c.oggetto));
  const PlacedObject by = occupant(*built, cell);
  if (c.oggetto != 0 && by.kind == c.oggetto && by.entry.source != Source::kTrack) {
    text += " (line " + std::to_string(by.entry.line) + ")";
  }
  text += ", speed limit " + std::to_string(c.velocita * 5) + " km/h, gradient " +
          std::to_string(static_cast<int>(c.pendenza) - 100) + ", adhesion " +
          std::to_string(c.aderenza);
  return text;
}

std::string value_help(const EntrySpec& entry, size_t index, std::string_view field,
                       const Build* built) {
  const ValueSpec& v = entry.values[index];
  std::string text = "`" + std::string(entry.keyword) + "`, value " + value_line(index + 1, v) +
                     "\n\n" + read_as(v, field);
  if (v.unit == "m" && index == 0 && entry.section != Section::kGeneral && entry.word != "curva") {
    try {
      text += "; " + cell_help(entry, FieldStream(field).i32(), built);
    } catch (const ReadFailure&) {
    }
  }
  return text;
}

struct EntryLine {
  const EntrySpec* entry = nullptr;
  std::vector<LineField> fields;
  size_t field = 0;  // the field at the position
};

std::optional<EntryLine> entry_line(Role role, std::string_view bytes, Position at,
                                    bool keyword_only) {
  const std::vector<std::string_view> lines = split_lines(bytes);
  if (at.line < 0 || static_cast<size_t>(at.line) >= lines.size()) return std::nullopt;
  const auto index = static_cast<size_t>(at.line);
  const std::optional<Section> section = section_of_line(role, lines, index);
  if (!section) return std::nullopt;
  EntryLine e;
  e.fields = fields_of(lines[index]);
  e.field = field_at(e.fields, static_cast<size_t>(std::max<int64_t>(0, at.character)));
  if (!keyword_only) e.entry = find_entry(*section, e.fields[0].text);
  return e;
}

}  // namespace

std::optional<Hover> hover_at(Role role, std::string_view bytes, Position at, const Build* built) {
  std::optional<EntryLine> e = entry_line(role, bytes, at, false);
  if (!e || e->entry == nullptr || has(e->fields[0].text, "-")) return std::nullopt;
  const LineField& f = e->fields[e->field];
  Hover hover;
  hover.range = {{at.line, static_cast<int64_t>(f.start)}, {at.line, static_cast<int64_t>(f.end)}};
  if (e->field == 0) {
    hover.markdown = keyword_help(*e->entry);
  } else if (e->field <= e->entry->values.size()) {
    hover.markdown = value_help(*e->entry, e->field - 1, f.text, built);
  } else {
    hover.markdown = "`" + std::string(e->entry->keyword) + "` takes " +
                     std::to_string(e->entry->values.size()) +
                     " values: this field is read as the next keyword field";
  }
  return hover;
}

std::vector<Completion> completions_at(Role role, std::string_view bytes, Position at) {
  std::vector<Completion> out;
  const std::vector<std::string_view> lines = split_lines(bytes);
  std::optional<EntryLine> e = entry_line(role, bytes, at, true);
  if (!e || e->field != 0) return out;
  const std::optional<Section> section = section_of_line(role, lines, static_cast<size_t>(at.line));
  const LineField& typed = e->fields[0];
  const Range replace = {{at.line, static_cast<int64_t>(typed.start)},
                         {at.line, static_cast<int64_t>(typed.end)}};
  for (const EntrySpec& entry : entry_catalogue()) {
    if (entry.section != section) continue;
    Completion c{std::string(entry.keyword), std::string(entry.meaning), values_list(entry),
                 std::string(entry.keyword), replace};
    for (size_t i = 0; i < entry.values.size(); ++i) {
      c.snippet +=
          ", ${" + std::to_string(i + 1) + ":" + std::string(entry.values[i].example) + "}";
    }
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace brevanto::lsp

#include "authoring/entry_map.h"

#include <tuple>

namespace brevanto {
namespace {

// Whether (line, column) lies in `r`, a column just past its end included.
bool contains(const TextRange& r, int32_t line, int32_t column) {
  return std::tie(r.line, r.column) <= std::tie(line, column) &&
         std::tie(line, column) <= std::tie(r.end_line, r.end_column);
}

// Whether the readers took an entry of the rejected source: it stands at or
// before the rejected entry's keyword (an unknown place counts as before all).
bool before_rejection(const MappedEntry& e, const BuildStatus& s) {
  if (s.line <= 0) return false;
  return std::tie(e.keyword.range.line, e.keyword.range.column) <= std::tie(s.line, s.column);
}

}  // namespace

void mark_reached(EntryMap& map, const BuildStatus& status) {
  // The placement pass and the check of the kilometre points come after all reading.
  if (status.code == kNoRejection || status.code == kKmReferenceStep ||
      status.source == Source::kTrack) {
    return;
  }
  for (MappedEntry& e : map.entries) {
    if (e.source == status.source) {
      e.reached = before_rejection(e, status);
    } else if (e.source == Source::kServiceDescription) {
      // After the line reader, the service reader runs only when the line
      // reader left its body at a position beyond the track.
      e.reached = status.code == kOutOfRange;
    }
  }
}

std::optional<FieldAt> field_at(const EntryMap& map, Source source, int32_t line, int32_t column) {
  for (const MappedEntry& e : map.entries) {
    if (e.source != source || e.keyword.range.line > line) continue;
    if (contains(e.keyword.range, line, column)) return FieldAt{&e, 0};
    for (size_t k = 0; k < e.values.size(); ++k) {
      if (contains(e.values[k].range, line, column)) return FieldAt{&e, k + 1};
    }
  }
  return std::nullopt;
}

std::optional<Section> section_at(const EntryMap& map, Source source, int32_t line,
                                  int32_t column) {
  std::optional<Section> section;
  for (const MappedEntry& e : map.entries) {
    if (e.source != source) continue;
    if (std::tie(e.keyword.range.line, e.keyword.range.column) > std::tie(line, column)) break;
    section = e.section;
  }
  return section;
}

TextRange entry_range(const MappedEntry& entry) {
  TextRange r = entry.keyword.range;
  if (!entry.values.empty()) {
    r.end_line = entry.values.back().range.end_line;
    r.end_column = entry.values.back().range.end_column;
  }
  return r;
}

}  // namespace brevanto

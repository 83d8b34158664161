/*
 * Turns a finished Build into diagnostics: the build's warnings, the one rejection it may carry,
 * and, through lint_sources, the lint warnings over both text sources. rejection_diagnostics maps
 * the rejection's status to a source place and a message, with its own wording for read failures,
 * positions past the track, stations too close, kilometre points and occupied cells.
 * check_diagnostics merges lint and build warnings, sorts them by file, line and column, cuts each
 * kind to kWarningsKept with a count of the rest, and appends the rejection last, with a note at
 * the warning it probably follows from. File names are compared in the form shown_path gives them.
 */
#include "authoring/report.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <tuple>

#include "authoring/catalogue.h"
#include "authoring/lint.h"
#include "line_reader/keywords.h"
#include "platform/cp1252.h"

namespace brevanto {
namespace {

// Codes whose rejection means a cell already holds another object; for these the message names
// that occupant.
bool is_occupied_code(BuildError code) {
  switch (code) {
    case kIndicationBoardOccupied:
    case kCodeLineOccupied:
    case kSignalOccupied:
    case kWarningBoardOccupied:
    case kStartBoardOccupied:
    case kEndBoardOccupied:
    case kApproachMarkOccupied:
    case kSpeedBoardOccupied:
      return true;
    default:
      return false;
  }
}

Location location_of(const SourcePlace& at, const ScenarioPaths& paths) {
  Location where{file_of(at.source, paths), 0, 0, 0};
  // A track place never gets a line or column: its line is a cell number, which callers put into
  // the message instead.
  if (at.source == Source::kTrack || at.line <= 0) return where;
  where.line = at.line;
  if (at.column > 0) {
    where.column = at.column;
    where.end_column = at.column + at.width;
  }
  return where;
}

// The text written at a place, as the field stream took it.
std::string written_at(const SourceTexts& sources, const Location& at) {
  const SourceText* source = find_text(sources, at.file);
  if (source == nullptr || at.line <= 0 || at.column <= 0) return "";
  const std::string_view line = source_line(*source, at.line);
  const size_t start = static_cast<size_t>(at.column - 1);
  // A column past the end of the line yields nothing rather than a throw from substr.
  if (start >= line.size()) return "";
  return std::string(line.substr(start, static_cast<size_t>(at.end_column - at.column)));
}

// A note at the entry that laid `other`.
Note laid_here(const PlacedObject& other, const ScenarioPaths& paths) {
  const std::string what(object_kind_name(other.kind));
  // Objects laid from the track source came from the cab-code pass, not from a text entry, so the
  // note names the cell.
  if (other.entry.source == Source::kTrack) {
    return Note{location_of(other.entry, paths),
                "the cab-code pass laid this " + what + " in cell " + std::to_string(other.cell)};
  }
  return Note{location_of(other.entry, paths), "the " + what + " was laid by this entry"};
}

std::string range(int64_t low, int64_t high) {
  return std::to_string(low) + " to " + std::to_string(high);
}

// Code 25: what the reading ran into, in one short message, and its rule.
// `value` is the failing value's field as the author wrote it, if known.
std::pair<std::string, std::string> read_failure(const Build& b, const std::string& keyword,
                                                 const std::string& value) {
  const FailureDetail& f = b.status.failure;
  // The keyword is CP1252 bytes from the source and is converted for the message; with none, the
  // entry is named generically.
  const std::string entry = keyword.empty() ? "an entry" : "'" + cp1252_to_utf8(keyword) + "'";
  switch (f.kind) {
    case FailureKind::kEndOfFile: {
      const EntrySpec* form = find_any_entry(keyword);
      const std::string takes =
          form ? ", which takes " + std::to_string(form->values.size()) + " values" : "";
      return {"code-25-end-of-file", "the file ends before the last value of " + entry + takes};
    }
    case FailureKind::kNumberTooWide:
      return {"code-25-number-too-wide",
              "the number " + (value.empty() ? std::to_string(f.value) : cp1252_to_utf8(value)) +
                  " of " + entry + " does not fit its field, which holds " + range(f.low, f.high)};
    case FailureKind::kOutsideTrack:
      // A negative high means no last cell is known, so only the short form is given.
      if (f.high < 0) return {"code-25-outside-track", "this entry lies outside the track"};
      // Cells are 50 m apart: with f.high 199 and f.value 230 the message reads "beyond the
      // track's last cell 199 (at 9950 m)".
      return {"code-25-outside-track",
              "this entry reaches cell " + std::to_string(f.value) +
                  (f.value < 0 ? ", before the start of the line"
                               : ", beyond the track's last cell " + std::to_string(f.high) +
                                     " (at " + std::to_string(f.high * 50) + " m)")};
    case FailureKind::kOutsideGrid:
      return {"code-25-outside-geometry", "this entry runs the plan geometry to metre " +
                                              std::to_string(f.value) + ", past its last metre " +
                                              std::to_string(f.high) +
                                              " (the line's length plus 7000 m)"};
    case FailureKind::kTextTooLong:
      return {"code-25-text-too-long", "the text is " + std::to_string(f.value) +
                                           " bytes long; its field holds at most " +
                                           std::to_string(f.high)};
    case FailureKind::kTableFull:
      // f.high equal to kTunnelTableSize - 1 marks the tunnel table; any other full table is
      // reported as the indication boards' slot table.
      if (f.high == kTunnelTableSize - 1) {
        return {"code-25-table-full", "more than " + std::to_string(f.high) +
                                          " tunnels: the tunnel table holds " +
                                          std::to_string(f.high)};
      }
      return {"code-25-table-full",
              "no slot left for this indication board's text: the slot table is full"};
    case FailureKind::kComputedTooWide:
      return {"code-25-value-too-wide",
              "a value computed from this entry, " + std::to_string(f.value) +
                  ", does not fit its field, which holds " + range(f.low, f.high)};
    case FailureKind::kFile:
      return {"code-25-file", std::string(meaning_of(kReadFailure)) + ": " + b.status.cause};
    case FailureKind::kNone:
      break;
  }
  return {"code-25", std::string(meaning_of(kReadFailure))};
}

std::string out_of_range(const Build& b, const std::string& keyword) {
  // Only a service-description entry whose keyword matches "stazione" under has_nocase counts as a
  // station.
  const bool station =
      b.status.source == Source::kServiceDescription && has_nocase(keyword, "stazione");
  // Worked through: with b.N 300 the track ends at 15000 m, so a station may stand at most at
  // 14200 m and any other entry at 14900 m.
  const int64_t end = int64_t{50} * b.N;
  const int64_t reach = station ? 800 : 100;
  return "position " + std::to_string(b.status.position) +
         " m lies beyond the end of the track: " + (station ? "a station" : "this entry") +
         " may stand at most at " + std::to_string(end - reach) + " m (the track ends at " +
         std::to_string(end) + " m, 7000 m past the line's length)";
}

std::string stations_too_close(const Build& b) {
  // Walks slots from kFirstBoardSlot - 1 down to 2, so each has a previous slot at k - 1, and
  // takes the first whose valore3 equals the rejected position; the message reads its valore1 as
  // the start and the previous slot's valore2 as that station's end.
  for (int k = kFirstBoardSlot - 1; k > 1; --k) {
    const ScenarioSlot& slot = b.slots[static_cast<size_t>(k)];
    const ScenarioSlot& previous = b.slots[static_cast<size_t>(k - 1)];
    if (slot.valore3 != b.status.position || slot.testo.empty()) continue;
    return "the station begins at " + std::to_string(slot.valore1) +
           " m, less than 350 m after the previous station '" + cp1252_to_utf8(previous.testo) +
           "' ends at " + std::to_string(previous.valore2) + " m";
  }
  return std::string(meaning_of(b.status.code));
}

// Code 2: the reference point, as written, whose first or second value is
// no multiple of 50 (the first in the file), pointed at that value. The
// slots hold the points reordered, so they are named from what was read.
void km_reference(const Build& b, const SourceTexts& sources, Diagnostic& d) {
  const char* names[] = {"tre", "due", "uno"};
  const std::array<ReadValue, 3>* worst = nullptr;
  size_t which = 0, value = 0;
  for (size_t i = 0; i < b.km_read.size(); ++i) {
    const std::array<ReadValue, 3>& point = b.km_read[i];
    for (size_t v = 0; v < 2; ++v) {
      // Values with no source line are skipped, so a point never read from a file cannot be
      // blamed.
      if (point[v].place.line <= 0 || point[v].value % 50 == 0) continue;
      const auto at = [](const ReadValue& r) { return std::pair(r.place.line, r.place.column); };
      // (line, column) pairs compare in reading order, so the earliest bad value in the file wins;
      // on a tie the one found first stays.
      if (worst == nullptr || at(point[v]) < at((*worst)[value])) {
        worst = &point;
        which = i;
        value = v;
      }
    }
  }
  // No bad value has a place: the plain meaning, with the location left at the status place.
  if (worst == nullptr) {
    d.message = meaning_of(b.status.code);
    return;
  }
  d.location = location_of((*worst)[value].place, b.paths);
  std::string written = written_at(sources, d.location);
  // The text as written is preferred, so the author sees their own spelling; the stored number is
  // the fallback.
  if (written.empty()) written = std::to_string((*worst)[value].value);
  d.message = std::string("the ") + (value == 0 ? "first" : "second") +
              " value of the kilometre reference point '" + names[which] + "', " +
              cp1252_to_utf8(written) +
              ", is not a multiple of 50, as its first two values must be";
}

// Keeps the first kWarningsKept warnings of each kind; the last one kept
// says how many more there were, the build's own dropped ones included.
void cut_floods(const Build& b, std::vector<Diagnostic>& warnings) {
  std::map<std::string, int64_t> dropped;  // by the build already
  // After the loop below, dropped holds what the build counted of each kind minus what it kept in
  // b.warnings, that is, the ones the build left out itself.
  for (const auto& [kind, count] : b.warning_counts) dropped[kind] = count;
  for (const Warning& w : b.warnings) --dropped[warning_kind(w.rule, w.message)];
  std::map<std::string, int64_t> seen;
  std::map<std::string, size_t> last_kept;
  std::vector<Diagnostic> kept;
  for (Diagnostic& d : warnings) {
    const std::string kind = warning_kind(d.rule, d.message);
    // Lint diagnostics arrive already cut, with their own counts; those counts are folded in and
    // cleared, so only the last kept one of a kind carries a count.
    dropped[kind] += d.more_like_this;  // by the warnings' walk already
    d.more_like_this = 0;
    // With a limit of 5, a kind the build counted 9 times and kept 4 of starts at 5 dropped; if 7
    // of that kind reach here, 2 more are dropped and the fifth kept reports 7.
    if (++seen[kind] > kWarningsKept) {
      ++dropped[kind];
      continue;
    }
    last_kept[kind] = kept.size();
    kept.push_back(std::move(d));
  }
  // Only kinds with at least one kept warning get a count, which may be zero.
  for (const auto& [kind, index] : last_kept) kept[index].more_like_this = dropped[kind];
  warnings = std::move(kept);
}

// Warnings after which the reading is out of step with what the author
// meant: values taken from the wrong fields from there on.
bool puts_out_of_step(const Diagnostic& d) {
  return d.severity == Severity::kWarning &&
         (d.rule == "separator" || d.rule == "too-few-values" || d.rule == "comment-entry" ||
          d.rule == "comment-read" || d.rule == "unclosed-quote");
}

// A rejection in the same file at or after such a warning probably follows
// from the last of them: a note at that warning says so.
void note_cause(Diagnostic& rejection, const std::vector<Diagnostic>& warnings) {
  const auto place = [](const Diagnostic& d) {
    return std::pair(d.location.line, d.location.column);
  };
  const Diagnostic* cause = nullptr;
  for (const Diagnostic& w : warnings) {
    if (!puts_out_of_step(w) || w.location.file != rejection.location.file) continue;
    // Warnings with no line, or after the rejection in reading order, cannot have caused it.
    if (w.location.line <= 0 || place(w) > place(rejection)) continue;
    // Keeps the latest qualifying warning; of several at the same place the first in the list
    // stays.
    if (cause == nullptr || place(w) > place(*cause)) cause = &w;
  }
  if (cause == nullptr) return;
  rejection.notes.push_back(Note{cause->location,
                                 "the error probably follows from this warning: the reading was "
                                 "out of step from here [" +
                                     cause->rule + "]"});
}

std::string code_suffix(const BuildStatus& status) {
  std::string text = " (code " + std::to_string(status.code);
  // Track places carry no line in their location, so the cell goes here, as in " (code 3, cell 42,
  // at 2100 m)" for a track rejection whose code has a position.
  if (status.source == Source::kTrack) text += ", cell " + std::to_string(status.line);
  if (has_position(status.code)) text += ", at " + std::to_string(status.position) + " m";
  return text + ")";
}

}  // namespace

std::string shown_path(const std::string& path) {
  // Drops one leading "./", so "./line.txt" shows as "line.txt"; file comparisons here use this
  // form.
  return path.rfind("./", 0) == 0 ? path.substr(2) : path;
}

std::string file_of(Source source, const ScenarioPaths& paths) {
  switch (source) {
    case Source::kLineDescription:
      return shown_path(paths.line_description);
    case Source::kServiceDescription:
      return shown_path(paths.service_description);
    case Source::kTrack:
      return shown_path(paths.track_file);
    case Source::kNone:
      break;
  }
  return "scenario";
}

std::vector<Diagnostic> rejection_diagnostics(const Build& b, const SourceTexts& sources) {
  const BuildStatus& s = b.status;
  if (s.code == kNoRejection) return {};
  Diagnostic d;
  d.severity = Severity::kError;
  d.location = location_of(SourcePlace{s.source, s.line, s.column, s.width}, b.paths);
  d.rule = "code-" + std::to_string(s.code);
  d.code = s.code;
  // Read at the status place before the location may move to the failing value below, so it yields
  // the entry's text rather than the value's.
  const std::string keyword = written_at(sources, d.location);
  std::string message(meaning_of(s.code));
  // A station's position or length breaking its step: the value is the place.
  if ((s.code == kStationPositionStep || s.code == kStationLengthStep) && s.failure.line > 0) {
    d.location = location_of(
        SourcePlace{s.source, s.failure.line, s.failure.column, s.failure.width}, b.paths);
  }
  if (s.code == kReadFailure) {
    // Without a failure line the location stays at the entry and no written value is passed, so
    // the message falls back to the stored number.
    if (s.failure.line > 0) {
      d.location = location_of(
          SourcePlace{s.source, s.failure.line, s.failure.column, s.failure.width}, b.paths);
    }
    auto [rule, words] =
        read_failure(b, keyword, s.failure.line > 0 ? written_at(sources, d.location) : "");
    d.rule = rule;
    message = words;
  } else if (s.code == kOutOfRange && b.has_track) {
    message = out_of_range(b, keyword);
  } else if (s.code == kStationsTooClose) {
    message = stations_too_close(b);
  } else if (s.code == kKmReferenceStep) {
    // km_reference sets both location and message of d; the message is copied back so the code
    // suffix is added to it.
    km_reference(b, sources, d);
    message = d.message;
  } else if (is_occupied_code(s.code) && s.occupied_cell >= 0) {
    // The occupant's kind comes from the cell's oggetto byte, while other gives the entry that
    // laid it; a note is added only when other.kind is nonzero.
    const PlacedObject other = occupant(b, s.occupied_cell);
    const uint8_t kind = b.track[static_cast<size_t>(s.occupied_cell)].oggetto;
    message += ": cell " + std::to_string(s.occupied_cell) + " already holds " +
               describe_occupant(other, kind, s.occupied_cell, s.source);
    if (other.kind != 0) d.notes.push_back(laid_here(other, b.paths));
  } else if (!s.cause.empty()) {
    message += ": " + s.cause;
  }
  d.message = message + code_suffix(s);
  return {d};
}

std::vector<Diagnostic> build_diagnostics(const Build& b, const SourceTexts& sources) {
  std::vector<Diagnostic> out;
  for (const Warning& w : b.warnings) {
    // Build warnings keep the build's order; a track place has no line, so its cell is appended to
    // the message.
    Diagnostic d{Severity::kWarning, location_of(w.place, b.paths), w.rule, w.message, {}};
    if (w.place.source == Source::kTrack)
      d.message += " (cell " + std::to_string(w.place.line) + ")";
    if (w.other.kind != 0) d.notes.push_back(laid_here(w.other, b.paths));
    out.push_back(std::move(d));
  }
  // The rejection, if any, comes after every warning; check_diagnostics splits the two on this.
  for (Diagnostic& d : rejection_diagnostics(b, sources)) out.push_back(std::move(d));
  return out;
}

Diagnostic integrity_diagnostic(const Build& b, const std::string& number) {
  Diagnostic d;
  d.rule = "error-" + number;
  // On text that is not a number from_chars leaves d.code as it was.
  std::from_chars(number.data(), number.data() + number.size(), d.code);
  // "1250" means the integrity marker in dato1; any other number means the identification code in
  // dato2.
  const bool marker = number == "1250";
  const std::string field = marker ? "dato1" : "dato2";
  const PlacedObject other = occupant(b, 1);
  const uint8_t kind = b.track.size() > 1 ? b.track[1].oggetto : 0;
  // Points at the entry that laid cell 1's object when known, else at the track file with no line.
  d.location = other.kind != 0 ? location_of(other.entry, b.paths)
                               : Location{file_of(Source::kTrack, b.paths), 0, 0, 0};
  const std::string occupant_text =
      kind != 0 ? describe_occupant(other, kind, 1, other.entry.source) : "an entry";
  d.message = occupant_text + " puts a value into " + field +
              " of cell 1, which the build keeps for its " +
              (marker ? "integrity marker" : "identification code") +
              "; move it to 76 m or later, past cell 1 ( Errore n. " + number + ")";
  return d;
}

std::vector<Diagnostic> lint_scenario(const ScenarioPaths& paths, bool geometry,
                                      const SourceTexts& sources) {
  const std::string line_file = shown_path(paths.line_description);
  const std::string service_file = shown_path(paths.service_description);
  // The shown paths serve both as the names diagnostics print and as the keys for finding each
  // source's bytes.
  return lint_sources(LintInput{line_file, service_file, find_source(sources, line_file),
                                find_source(sources, service_file), geometry});
}

std::vector<Diagnostic> check_diagnostics(const Build& b, const SourceTexts& sources) {
  // Lint reads curves only when the build had its geometry flag set.
  return check_diagnostics(b, sources, lint_scenario(b.paths, b.geometry_flag != 0, sources));
}

std::vector<Diagnostic> check_diagnostics(const Build& b, const SourceTexts& sources,
                                          std::vector<Diagnostic> lint) {
  const std::string line_file = shown_path(b.paths.line_description);
  const std::string service_file = shown_path(b.paths.service_description);
  std::vector<Diagnostic> all = std::move(lint);
  std::vector<Diagnostic> built = build_diagnostics(b, sources);
  // Splits built into the warnings before this point and the error from here on.
  const auto rejection = std::find_if(built.begin(), built.end(), [](const Diagnostic& d) {
    return d.severity == Severity::kError;
  });
  // The rejection of a position beyond the track says more than the warning.
  if (rejection != built.end() && b.status.code == kOutOfRange) {
    // Drops lint's beyond-line-end warnings on the rejected file and line, since the rejection
    // gives the limit in metres.
    std::erase_if(all, [&](const Diagnostic& d) {
      return d.rule == "beyond-line-end" && d.location.file == rejection->location.file &&
             d.location.line == rejection->location.line;
    });
  }
  // Only build warnings join the sort; the error is held back so it stays last.
  all.insert(all.end(), built.begin(), rejection);
  const auto order = [&](const Diagnostic& d) {
    const int file = d.location.file == line_file ? 0 : d.location.file == service_file ? 1 : 2;
    return std::tuple(file, d.location.line, d.location.column);
  };
  std::stable_sort(all.begin(), all.end(),
                   [&](const Diagnostic& x, const Diagnostic& y) { return order(x) < order(y); });
  // Floods are cut before notes are attached, so a note never points at a dropped warning.
  cut_floods(b, all);
  for (auto it = rejection; it != built.end(); ++it) {
    if (it->severity == Severity::kError) note_cause(*it, all);
  }
  all.insert(all.end(), rejection, built.end());
  return all;
}

}  // namespace brevanto

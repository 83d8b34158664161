/*
 * Builds the `explain` text for one catalogue entry from kNotes, a second table. It pairs each
 * catalogue keyword with a purpose, one note per value (the rule the value keeps and where the
 * build puts it) and the codes that can reject the entry. entry_explain_text looks up the notes by
 * keyword and finds the lines of a shipped source that carry the entry. It reads their numbers
 * through read_number to list the distinct values shipped, then lays out the heading, the wrapped
 * purpose, one block per value and an example line.
 */
#include "authoring/entry_notes.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "line_reader/field_stream.h"
#include "model/build.h"

namespace brevanto {
namespace {

using N = ValueNote;

// Each note array holds one row per value of its catalogue entry, in the same order: the rule the
// value must keep (empty when none) and what the build does with it. With the example length of
// 3000, N = rnd((3000 + 7000) / 50) = 200.
constexpr N kLength[] = {
    {"0 to 1000000, else code-1",
     "slot 84 valore2; sizes the track: cells 0 to N, N = rnd((length + 7000) / 50), and the plan "
     "to metre length + 7000; every later position is checked against N (code-15). A second "
     "length line makes the track anew, empty"},
};
// Shared by the three reference-point rows of kNotes, as the catalogue shares its values.
constexpr N kReference[] = {
    {"a multiple of 50, else code-2 (checked after the service description)",
     "valore1 of slot 81, 82 or 83; the three points are ordered by it, largest first, into "
     "slots 81 to 83 (when all three are 0, by the second value); two points sharing the largest "
     "clear all nine values"},
    {"a multiple of 50, else code-2",
     "valore2 of the point's slot, moving with it; 100 is added when the third value is 1"},
    {"",
     "valore3 of the point's slot, moving with it; 1 adds 100 to the second value; otherwise "
     "carried for the simulator, which alone gives it a meaning"},
};
// Unlike the catalogue's shared kBackground, each background has its own note array, because each
// lands in a different value of slot 85.
constexpr N kBackgroundOne[] = {
    {"", "slot 85 valore1; carried for the simulator, which alone gives it a meaning"}};
constexpr N kBackgroundTwo[] = {
    {"", "slot 85 valore3; carried for the simulator, which alone gives it a meaning"}};
constexpr N kBackgroundThree[] = {
    {"", "slot 85 valore2; carried for the simulator, which alone gives it a meaning"}};
constexpr N kRepetition[] = {
    {"a multiple of 50, else code-3", "slot 86 valore1"},
    {"a multiple of 50, else code-4",
     "slot 86 valore2; 0 sets the code system (slot 86 valore3) to 0, otherwise it is the "
     "keyword's 4 or 9 (neither: code-5)"},
};
// A gradient of -5 is stored as -5 + 100 = 95, and a level gradient as 100. A position of 1000
// starts at cell rnd(1000 / 50) = 20.
constexpr N kGradient[] = {
    {"(position + 100) / 50 at most N, else code-15",
     "ends the stretch of the gradient before it at cell rnd(position / 50)"},
    {"",
     "the pendenza byte of the cells from rnd(position / 50) up to the next gradient line (or "
     "the end of the line) holds the low 8 bits of gradient + 100; 100 is level"},
};
constexpr N kCurve[] = {
    {"(start + 100) / 50 at most N, else code-15",
     "the plan runs straight up to this metre; the keyword's s or d and class digit (1 to 6, "
     "else code-103) give the turn"},
    {"the plan may not pass metre 1000000, else code-103",
     "the plan turns metre by metre from start + 1 to start + length"},
};
// With the catalogue's examples, inizio 1000 and fine 1400 cover cells rnd(1000 / 50) = 20 to
// rnd(1400 / 50 - 1) = 27.
constexpr N kTunnel[] = {
    {"(inizio + 100) / 50 at most N, else code-15; at most 80 tunnels (code-25-table-full)",
     "first cell rnd(inizio / 50); kept to compare with the next tunnel's start"},
    {"",
     "last cell rnd(fine / 50 - 1); a tunnel starting 150 m or less after this end takes type 3 "
     "(warning tunnel-joined)"},
    {"",
     "the montagna byte of every cell of the stretch (low 8 bits); above 10, type tipo - 10 and "
     "every fourth cell that is free gets object 11, a free tunnel mark; the types themselves "
     "are carried for the simulator, which alone gives them a meaning"
     "2"},
};
// With the catalogue's examples, vas 90 and vad 0 give dato1 = 0 / 5 + 90 x 20 = 1800; dato2 and
// dato3 work the same way.
constexpr N kSpeedBoard[] = {
    {"(posizione + 100) / 50 at most N, else code-15; the cell must be free, else code-21",
     "cell rnd(posizione / 50 + 1) gets object 6, a maximum-speed board"},
    {"", "dato1 = rnd(vad / 5 + vas x 20), 16-bit (else code-25-value-too-wide)"},
    {"", "dato2 = rnd(vbd / 5 + vbs x 20), 16-bit"},
    {"", "dato3 = rnd(vcd / 5 + vcs x 20), 16-bit"},
    {"",
     "dato4 = strisces x 10 + strisced (16 bits, wrapping); the stripes are carried for the "
     "simulator, which alone gives them a meaning"},
    {"a multiple of 5 below 100 to read back (warning board-value-lost)",
     "added as vad / 5 to dato1"},
    {"a multiple of 5 below 100 to read back", "added as vbd / 5 to dato2"},
    {"a multiple of 5 below 100 to read back", "added as vcd / 5 to dato3"},
    {"0 to 9 to read back", "added to dato4"},
};
// The example position 2000 puts the board in cell rnd(2000 / 50 + 1) = 41.
constexpr N kIndicationBoard[] = {
    {"(position + 100) / 50 at most N, else code-15; the cell must be free, else code-6",
     "cell rnd(position / 50 + 1) gets object 14 with dato1 = the slot of its text"},
    {"at most 65535 bytes (code-25-text-too-long); no comma unless quoted",
     "testo of slot 80 for the first board, 79 for the next and so on, as read; stations fill "
     "the slots from 1 upwards below them (code-10)"},
};
// The braked mass, like the cars and the sand below, has one note and no rule.
constexpr N kBrakedMass[] = {{"",
                              "slot 84 valore1, not checked; carried for the simulator, which "
                              "alone gives it a meaning"}};
constexpr N kCars[] = {{"",
                        "slot 84 valore3, not checked; carried for the simulator, which alone "
                        "gives it a meaning"}};
// The example 90 km/h is stored as 18 in every cell up to the next speed line.
constexpr N kSpeedLimit[] = {
    {"(position + 100) / 50 at most N, else code-15; growing from 0 (warnings no-speed-from-0, "
     "profile-backwards)",
     "ends the stretch of the speed before it at cell rnd(position / 50)"},
    {"rnd(speed / 5) from 0 to 255, else code-25-value-too-wide",
     "the velocita byte of the cells from rnd(position / 50) up to the next speed line (or cell "
     "N - 3) holds rnd(speed / 5): the limit in steps of 5 km/h"},
};
// Like the gradient and the speed, each adhesion line ends the stretch of the one before it.
constexpr N kAdhesion[] = {
    {"(position + 100) / 50 at most N, else code-15; growing from 0",
     "ends the stretch of the adhesion before it at cell rnd(position / 50)"},
    {"",
     "the aderenza byte of the cells from rnd(position / 50) up to the next adhesion line holds "
     "its low 8 bits; the value is carried for the simulator, which alone gives it a meaning. "
     "The "},
};
// The example clock of 7, 0, 45 keeps within the time-of-day ranges in the rules.
constexpr N kClock[] = {
    {"0 to 23 for a time of day (warning clock-out-of-range)", "slot 86 intero3, not checked"},
    {"0 to 59", "slot 86 intero4, not checked"},
    {"0 to 59", "slot 86 intero5, not checked"},
};
constexpr N kSand[] = {{"",
                        "slot 86 intero1, not checked; carried for the simulator, which alone "
                        "gives it a meaning"}};
// With the catalogue's examples, posizione 1400 gives i = rnd(1400 / 50 + 1) = 29, with approach
// marks in cells 27, 25, 23 and 21. s1 4 and d1 2 give dato1 = 42. rapp 0, sx 2 and dx 2 give
// dato4 = 0 x 10 + 2 x 3 + 2 = 8, and tempo is kept because sx is 2.
constexpr N kSignal[] = {
    {"(posizione + 100) / 50 at most N, else code-15; the cell must be free, else code-16",
     "cell i = rnd(posizione / 50 + 1) gets object 1, a signal; the cells i - 2, i - 4, i - 6 "
     "and i - 8 get approach marks (preavviso), replacing marks already there (warning "
     "approach-marks-replaced); the cab-code pass puts a code 180 point in a cell before a "
     "signal that stands up to 20 cells before a slowdown's warning board (code-11, code-13)"},
    {"",
     "dato4 = rapp x 10 + sx x 3 + dx; approach mark b = (sx x 3 + dx) x 10 + b; only sx = 2 "
     "keeps tempo in the cell. Otherwise carried for the simulator, which alone gives it a "
     "meaning"},
    {"", "dato1 = s1 x 10 + d1; carried for the simulator, which alone gives it a meaning"},
    {"", "dato2 = s2 x 10 + d2; carried for the simulator, which alone gives it a meaning"},
    {"", "dato3 = s3 x 10 + d3; carried for the simulator, which alone gives it a meaning"},
    {"",
     "dato4 = rapp x 10 + sx x 3 + dx; carried for the simulator, which alone gives it a meaning"},
    {"",
     "added to dato4 and to every approach mark (dx x 10); carried for the simulator, which alone "
     "gives it a meaning"},
    {"", "added to dato1; carried for the simulator, which alone gives it a meaning"},
    {"", "added to dato2; carried for the simulator, which alone gives it a meaning"},
    {"", "added to dato3; carried for the simulator, which alone gives it a meaning"},
    {"",
     "the cell's tempo byte when sx is 2 (low 8 bits, 1 to 100 raised to 101), else 0; carried for "
     "the simulator, which alone gives it a meaning"},
};
// With the catalogue's examples, x 2000 and l 500 put the start board in cell rnd(2000 / 50 + 1) =
// 41, the warning board in rnd(800 / 50 + 1) = 17 and the end board in rnd(2500 / 50 + 1) = 51.
constexpr N kSlowdown[] = {
    {"(x + 100) / 50 at most N, else code-15",
     "start board, object 3, in cell rnd(x / 50 + 1) (code-18 when taken); beyond 1500 m a "
     "warning board, object 4, in cell rnd((x - 1200) / 50 + 1) (code-17). The cab-code pass "
     "lays code 180 points ahead of and along the slowdown (code-12, code-13)"},
    {"",
     "dato1 of the warning, start and end boards; carried for the simulator, which alone gives it "
     "a meaning"},
    {"the end cell must be free, else code-19",
     "end board, object 2, in cell rnd((x + l) / 50 + 1); a length of 0 leaves the start board "
     "alone in that cell"},
    {"",
     "dato3 of the start and end boards; carried for the simulator, which alone gives it a "
     "meaning"},
    {"",
     "not 0 (and x beyond 1500 m): four approach marks, object 5 numbered 1 to 4, in the cells "
     "rnd((x - 1200) / 50) downwards (code-20 when one is taken)"},
    {"",
     "when not 0: dato2 of the three boards (low 16 bits), and each approach mark's number in "
     "its dato2; carried for the simulator, which alone gives it a meaning"},
};
// The example position 2500 gives cell 50, while a signal at 2500 would stand in cell 51, one
// above.
constexpr N kCodeLine[] = {
    {"(position + 100) / 50 at most N, else code-15; the cell must be free, else code-7",
     "cell rnd(position / 50), one below a signal's at the same position"},
    {"",
     "1 or more: object 12, a cab code point, with dato1 = code (low 16 bits), lowered to 180 "
     "when the cab-code pass meets it around a slowdown; below 1: object 13, a code cut"},
};
// For a station at 3000 with length 400, the extent is 2800 to 3200. A time of 7, 1, 0 gives
// valore4 = 7 x 3600 + 1 x 60 + 0 = 25260.
constexpr N kStation[] = {
    {"a multiple of 50 (code-8); (position + 800) / 50 at most N (code-15)",
     "valore3 of the station's slot (slot k for the k-th station line); the middle of its "
     "extent"},
    {"",
     "tipo of the slot. Below 25: a stop marker, object 10 with dato1 = k, in the cell before "
     "the extent's end (code-24 when that is cell 1 or lower; it replaces whatever stands "
     "there, warning stop-marker-replaces) and, except types 5 and 6, approach marks 81 to 84 "
     "in the four cells before it. 5 and 6: extent position - length to position + 150; 7 and "
     "8: position - length to position + length. The types are otherwise carried for the "
     "simulator, which alone gives it a meaning"},
    {"a multiple of 100 (code-9)",
     "not stored: the extent is position - length / 2 to position + length / 2 (valore1, "
     "valore2 of the slot); each extent must begin 350 m or more after the previous one ends "
     "(code-22)"},
    {"", "opzione of the slot; carried for the simulator, which alone gives it a meaning"},
    {"",
     "segno4 of the slot, cleared when the length is below 600 m and for the first station; "
     "carried for the simulator, which alone gives it a meaning"},
    {"",
     "segno3 of the slot; not 0 lengthens the extent by 50 m; cleared for types 5 to 8 and for "
     "the first station (whose extent stays lengthened)"},
    {"", "intero1 of the slot; carried for the simulator, which alone gives it a meaning"},
    {"", "intero2 of the slot; carried for the simulator, which alone gives it a meaning"},
    {"", "segno1 of the slot; carried for the simulator, which alone gives it a meaning"},
    {"", "intero3 of the slot; carried for the simulator, which alone gives it a meaning"},
    {"", "intero4 of the slot; carried for the simulator, which alone gives it a meaning"},
    {"", "intero5 of the slot; carried for the simulator, which alone gives it a meaning"},
    {"", "segno2 of the slot; carried for the simulator, which alone gives it a meaning"},
    {"",
     "valore4 of the slot = hours x 3600 + minutes x 60 + seconds (code-25-value-too-wide "
     "beyond 32 bits)"},
    {"", "added to valore4 as minutes x 60"},
    {"", "added to valore4"},
    {"at most 65535 bytes (code-25-text-too-long); a comma ends it unless quoted",
     "testo of the slot, to the end of the line"},
};

// Rows are matched to catalogue entries by keyword alone, so each keyword of kEntries needs a row
// here written the same way, or entry_notes throws. The order need not follow the catalogue's. The
// last field lists the rejections shown after the values; an empty list prints no rejections line.
constexpr EntryNotes kNotes[] = {
    {"lunghezza percorso", "Sets the length of the line, which sizes the track.", kLength,
     "code-1, code-25-end-of-file"},
    {"progressiva chilometrica tre", "Gives one of the three kilometre reference points.",
     kReference, "code-2"},
    {"progressiva chilometrica due", "Gives one of the three kilometre reference points.",
     kReference, "code-2"},
    {"progressiva chilometrica uno", "Gives one of the three kilometre reference points.",
     kReference, "code-2"},
    {"sfondo uno", "Carries a scenery setting for the simulator.", kBackgroundOne, ""},
    {"sfondo due", "Carries a scenery setting for the simulator.", kBackgroundTwo, ""},
    {"sfondo tre", "Carries a scenery setting for the simulator.", kBackgroundThree, ""},
    {"ripetizione segnali 4 codici",
     "Marks the stretch where the cab repeats the signals, with the code system (4 or 9) named "
     "in the keyword.",
     kRepetition, "code-3, code-4, code-5"},
    {"pendenza", "Sets the gradient from a position on, up to the next gradient line.", kGradient,
     "code-15"},
    {"curvas5",
     "Turns the plan of the line (the geometry file) over a stretch; the keyword holds s (left) "
     "or d (right) and the class digit 1 to 6 (radius 10000, 5000, 2500, 1000, 500, about 333 "
     "m). Read only when the geometry file is built.",
     kCurve, "code-15, code-103"},
    {"montagna", "Marks a tunnel over a stretch of cells.", kTunnel, "code-15, code-25-table-full"},
    {"indicatori_vmax",
     "Places a maximum-speed indicator board with three speeds and stripes for each of its "
     "sides s and d.",
     kSpeedBoard, "code-15, code-21, code-25-value-too-wide, error-1250"},
    {"cartello_indicatore", "Places an indication board and keeps its text in a slot.",
     kIndicationBoard, "code-6, code-15, code-25-text-too-long, code-25-table-full"},
    {"percentuale massa frenata", "Carries the train's braked-mass percentage for the simulator.",
     kBrakedMass, ""},
    {"numero vetture", "Carries the train's number of cars for the simulator.", kCars, ""},
    {"velocita", "Sets the speed limit from a position on, up to the next speed line.", kSpeedLimit,
     "code-15, code-25-value-too-wide"},
    {"aderenza", "Sets the adhesion from a position on, up to the next adhesion line.", kAdhesion,
     "code-15"},
    {"orologio", "Sets the clock at the start of the run.", kClock, "code-25-number-too-wide"},
    {"sabbia", "Carries the train's sand for the simulator.", kSand, "code-25-number-too-wide"},
    {"segnale", "Places a signal and its approach marks.", kSignal,
     "code-11, code-13, code-15, code-16, error-1250"},
    {"rallentamento",
     "Places a slowdown: its start and end boards, beyond 1500 m a warning board 1200 m before "
     "the start, optionally four approach marks; the cab-code pass adds code points around it.",
     kSlowdown, "code-12, code-13, code-15, code-17, code-18, code-19, code-20, error-1251"},
    {"abbattimento", "Places a cab code point or a code cut.", kCodeLine,
     "code-7, code-15, error-1250"},
    {"stazione",
     "Adds a station to the timetable (the next station slot) and, for most types, its stop "
     "marker and approach marks on the track.",
     kStation, "code-8, code-9, code-10, code-15, code-22, code-24, code-25-text-too-long"},
};

// Appends `text` to `out`, wrapped at 100 columns, each line after the first
// indented by `indent`.
void wrap(std::string& out, std::string_view text, size_t indent, size_t column) {
  // room is what remains of the 100 columns, with 20 taken once column reaches 100 so that every
  // line still gets some text. Each pass cuts at the last space within room. At column 90, "alpha
  // beta gamma" cuts at index 10, writes "alpha beta", and carries "gamma" to a new indented line.
  while (!text.empty()) {
    size_t room = column < 100 ? 100 - column : 20;
    if (text.size() <= room) {
      out += text;
      break;
    }
    size_t cut = text.rfind(' ', room);
    // With no usable space within room, the cut moves to the first space further on, or to the end
    // of the text, so a long word overruns the margin instead of being split.
    if (cut == std::string_view::npos || cut == 0) cut = std::min(text.find(' '), text.size());
    out += text.substr(0, cut);
    // The +1 drops the space at the cut; min keeps the removal within the text when the cut is at
    // its end.
    text.remove_prefix(std::min(cut + 1, text.size()));
    // The break and indent are written only when text remains, so the output never ends in a
    // dangling indent.
    if (!text.empty()) out += "\n" + std::string(indent, ' ');
    column = indent;
  }
}

// kInt16 gives "16-bit, -32768 to 32767" and kUint8 gives "8-bit, 0 to 255".
std::string width_text(ValueType type) {
  if (type == ValueType::kText) return "text";
  return std::string(type_name(type)) + ", " + std::to_string(type_low(type)) + " to " +
         std::to_string(type_high(type));
}

// The lines of `bytes` whose first field carries the entry, without their
// line ends.
std::vector<std::string_view> entry_lines(const EntrySpec& entry, std::string_view bytes) {
  // Each line is cut at '\n', and a trailing '\r' is dropped so that CRLF sources match. Only the
  // text before the first comma is tested, or the whole line when there is none. The views point
  // into bytes, which must outlive the result.
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    const size_t end = std::min(bytes.find('\n'), bytes.size());
    std::string_view line = bytes.substr(0, end);
    // min covers the last line, which has no '\n' and so ends at bytes.size().
    bytes.remove_prefix(std::min(end + 1, bytes.size()));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (recognises(entry, line.substr(0, line.find(',')))) lines.push_back(line);
  }
  return lines;
}

// The numbers the lines give, value by value, each as the field stream reads
// it into its width, distinct and in the order met.
std::vector<std::vector<int64_t>> values_given(const EntrySpec& entry,
                                               const std::vector<std::string_view>& lines) {
  // One list per value, in catalogue order; a text value's list stays empty.
  std::vector<std::vector<int64_t>> given(entry.values.size());
  for (std::string_view line : lines) {
    const size_t comma = line.find(',');
    if (comma == std::string_view::npos) continue;
    // The stream starts past the keyword field, at the first value.
    FieldStream in(line.substr(comma + 1));
    // A line that ends early, or holds a number that does not fit, stops at that value; the values
    // read before it stay counted.
    try {
      for (size_t i = 0; i < entry.values.size(); ++i) {
        // Text values are not read. In every catalogue table they stand last, so no number after
        // them is skipped.
        if (entry.values[i].type == ValueType::kText) continue;
        const int64_t value = read_number(in, entry.values[i].type);
        // A linear search keeps values in the order first met and drops repeats.
        if (std::find(given[i].begin(), given[i].end(), value) == given[i].end()) {
          given[i].push_back(value);
        }
      }
    } catch (const ReadFailure&) {
    }
  }
  return given;
}

// Joins values with ", ": {90, 60} gives "90, 60".
std::string listed(const std::vector<int64_t>& values) {
  std::string text;
  for (int64_t v : values) text += (text.empty() ? "" : ", ") + std::to_string(v);
  return text;
}

// One labelled paragraph of a value: "     build: ...".
void paragraph(std::string& out, std::string_view label, std::string_view text) {
  // An empty note prints nothing, so values with no rule get no "rule" paragraph.
  if (text.empty()) return;
  out += "     " + std::string(label) + ": ";
  // The text starts after five spaces, the label and ": ", that is at column 7 + label size, and
  // later lines indent to the same place: 11 for "rule".
  wrap(out, text, 7 + label.size(), 7 + label.size());
  out += "\n";
}

// Writes the heading line, wrapped from its own length with later lines indented by 5, then the
// rule, build and shipped paragraphs. The sand gives "  1. sand (16-bit, -32768 to 32767): sand".
std::string value_text(size_t index, const ValueSpec& v, const ValueNote& note,
                       const std::vector<int64_t>& shipped) {
  std::string out = "  " + std::to_string(index) + ". " + std::string(v.name) + " (";
  if (!v.unit.empty()) out += std::string(v.unit) + "; ";
  out += width_text(v.type) + "): ";
  wrap(out, v.meaning, 5, out.size());
  out += "\n";
  paragraph(out, "rule", note.rule);
  paragraph(out, "build", note.lands);
  // Positions differ from line to line; what the shipped lines give is told
  // for the values that choose something.
  if (v.unit != "m" && !shipped.empty()) paragraph(out, "shipped", listed(shipped));
  return out;
}

}  // namespace

// A linear search by keyword. A catalogue row with no notes throws logic_error, so adding an entry
// to kEntries needs a row in kNotes.
const EntryNotes& entry_notes(const EntrySpec& entry) {
  for (const EntryNotes& notes : kNotes) {
    if (notes.keyword == entry.keyword) return notes;
  }
  throw std::logic_error("no notes for a catalogue entry");
}

// The first recognised line of bytes, or an empty view when there is none; a found line points
// into bytes.
std::string_view shipped_line(const EntrySpec& entry, std::string_view bytes) {
  const std::vector<std::string_view> lines = entry_lines(entry, bytes);
  return lines.empty() ? std::string_view() : lines.front();
}

std::string_view section_name(Section section) {
  switch (section) {
    case Section::kGeneral:
      return "line description, general section (after [generale], before the first header)";
    case Section::kBody:
      return "line description, body (after the general section, under any header)";
    case Section::kService:
      return "service description, after [generale]";
  }
  return "";
}

std::string entry_explain_text(const EntrySpec& entry, std::string_view shipped_source) {
  const EntryNotes& notes = entry_notes(entry);
  const std::vector<std::string_view> lines = entry_lines(entry, shipped_source);
  const std::vector<std::vector<int64_t>> given = values_given(entry, lines);
  std::string out = std::string(entry.keyword) + ": " + std::string(entry.meaning) + "\n\n";
  // Wrapped from column 0 with no indent. For the sfondo due row, the sentence ends: recognised
  // when its first field holds "sfondo" and "due", letter case exact.
  wrap(out,
       std::string(notes.purpose) + " Stands in the " + std::string(section_name(entry.section)) +
           "; recognised when its first field holds \"" + std::string(entry.word) + "\"" +
           (entry.also.empty() ? "" : " and \"" + std::string(entry.also) + "\"") +
           (entry.exact_case ? ", letter case exact." : ", letter case ignored."),
       0, 0);
  out += "\n\nvalues, in order:\n";
  for (size_t i = 0; i < entry.values.size(); ++i) {
    out += value_text(i + 1, entry.values[i], notes.values[i], given[i]);
  }
  if (!notes.codes.empty()) {
    out += "\nrejections: " + std::string(notes.codes) + " ('scenario-tool explain CODE')\n";
  }
  // A shipped line is shown as written, without its '\r'; the catalogue's example_line is used
  // only when there is none.
  if (lines.empty()) {
    out += "\nexample (the shipped scenario has none):\n  " + example_line(entry) + "\n";
  } else {
    out += "\nexample, from the shipped scenario:\n  " + std::string(lines.front()) + "\n";
  }
  return out;
}

}  // namespace brevanto

/*
 * Holds the explanations of every build rejection and warning, and the lookup and text layout used
 * to show one. Each Explanation pairs a rule name with a title, a meaning, an optional example and
 * a fix. find_explanation matches a rule name exactly, or else a bare number against the "code-"
 * and "error-" names. explain_text turns one entry into a block of text. Both read only the
 * constant table, so they keep no state and may be called in any order.
 */
#include "authoring/explain.h"

namespace brevanto {
namespace {

// Rejections stand first, then warnings, as the two inner comments mark. Each entry lists rule,
// title, meaning, example and fix in that order. An example may hold several source lines
// separated by LF, which explain_text indents one by one. An empty example ("" in code-25,
// code-25-file and code-101) makes explain_text leave the example block out. Rule names must stay
// distinct, because find_explanation returns the first entry that matches. Bare-number lookup also
// depends on the number directly following "code-" or "error-". A new "code-N" entry can therefore
// be found as "N" without any further change.
constexpr Explanation kExplanations[] = {
    // Rejections: the build stops reading where the system stops.
    {"code-1", "line length out of range",
     "The length given by 'lunghezza percorso' is above 1000000 m or below 0. Nothing is read "
     "after it and no compiled file is written.",
     "lunghezza percorso, 1200000", "Give a length from 0 to 1000000 metres."},
    {"code-2", "a kilometre reference point is not a multiple of 50",
     "The first or second value of a 'progressiva chilometrica' entry is not a multiple of 50. "
     "It is checked after the service description has been read.",
     "progressiva chilometrica uno, 120, 0, 0", "Round both values to a multiple of 50."},
    {"code-3", "cab signal repetition start is not a multiple of 50",
     "The first value of 'ripetizione segnali' is not a multiple of 50; the line description "
     "is not read further.",
     "ripetizione segnali 4 codici, 10520, 19000", "Round the start to a multiple of 50."},
    {"code-4", "cab signal repetition end is not a multiple of 50",
     "The second value of 'ripetizione segnali' is not a multiple of 50.",
     "ripetizione segnali 4 codici, 10500, 19010", "Round the end to a multiple of 50."},
    {"code-5", "cab signal repetition keyword holds neither 4 nor 9",
     "The keyword field itself names the code system: it must hold the digit 4 or 9.",
     "ripetizione segnali codici, 10500, 19000",
     "Write 'ripetizione segnali 4 codici' or 'ripetizione segnali 9 codici'."},
    {"code-6", "indication board on an occupied cell",
     "Every 50 m of track is one cell with room for one object. The board's cell already holds "
     "another object, named in the message; the note shows the entry that put it there.",
     "cartello_indicatore, 425, (A)\ncartello_indicatore, 475, (B)",
     "Move one of the two objects to a cell of its own, 50 m or more apart."},
    {"code-7", "code line on an occupied cell",
     "The cell of the code point ('abbattimento') already holds another object; a code line "
     "takes the cell rnd(position / 50), one lower than a signal at the same position.",
     "segnale, 2500, ...\nabbattimento, 2550, 1", "Move the code line to a free cell."},
    {"code-8", "station position is not a multiple of 50",
     "A station's first value, its position, must be a multiple of 50.",
     "stazione, 1020, 23, 500, ...", "Round the position to a multiple of 50."},
    {"code-9", "station length is not a multiple of 100",
     "A station's third value, its length, must be a multiple of 100.",
     "stazione, 1000, 23, 450, ...", "Round the length to a multiple of 100."},
    {"code-10", "no slot left for the next station below the board texts",
     "Stations and indication board texts share 80 slots: stations fill them from 1 upwards, "
     "board texts from 80 downwards.",
     "(80 indication boards and one station)", "Use fewer stations or indication boards."},
    {"code-11", "no room for a cab code point before a signal near a slowdown warning board",
     "The cab-code pass needs a free cell in one of the two cells before a signal that stands "
     "in the 20 cells before a slowdown warning board.",
     "rallentamento, 5000, ... with a signal at 3700 and objects at 3600 and 3650",
     "Free one of the two cells before the signal, or move the slowdown."},
    {"code-12", "no free cell for a cab code point ahead of a slowdown start board",
     "The cab-code pass needs a free cell in the window ahead of a slowdown's start board.",
     "rallentamento, 5000, ... with objects in every cell before 5000 m",
     "Leave a free cell just before the slowdown's start."},
    {"code-13", "no free cell for a repeated cab code point or before the signal after a slowdown",
     "Within a slowdown, a code point is repeated every 400 m and one is laid before the "
     "signal after it; every cell it tried was occupied.",
     "a long slowdown crowded with signals and boards",
     "Leave free cells along the slowdown and before the signal after it."},
    {"code-15", "position lies beyond the end of the track",
     "The track runs 7000 m past the line's length; an entry must lie 100 m (a station 800 m) "
     "before its end. The message gives the last position allowed.",
     "lunghezza percorso, 3000\n...\nsegnale, 12000, ...",
     "Move the entry before the limit, or make the line longer."},
    {"code-16", "signal on an occupied cell",
     "The signal's cell, rnd(position / 50 + 1), already holds another object, named in the "
     "message with the entry that put it there.",
     "cartello_indicatore, 425, (A)   (line description)\nsegnale, 450, ...",
     "Move the signal or the other object by 50 m or more."},
    {"code-17", "slowdown warning board on an occupied cell",
     "A slowdown starting beyond 1500 m puts a warning board 1200 m before its start; that "
     "cell is occupied.",
     "segnale, 3800, ...\nrallentamento, 5000, ...",
     "Move the slowdown or the object 1200 m before it."},
    {"code-18", "slowdown start board on an occupied cell",
     "The slowdown's start board falls into an occupied cell.",
     "segnale, 5000, ...\nrallentamento, 5000, ...", "Move the slowdown or the other object."},
    {"code-19", "slowdown end board on an occupied cell",
     "The end board, at start + length, falls into an occupied cell.",
     "segnale, 5500, ...\nrallentamento, 5000, 30, 500, ...",
     "Change the slowdown's length or move the other object."},
    {"code-20", "slowdown approach mark on an occupied cell",
     "With f_ta not 0, four approach marks precede the warning board; one of their cells is "
     "occupied. The boards stay written.",
     "segnale, 3700, ...\nrallentamento, 5000, 30, 500, 1, 1, 0",
     "Move the slowdown, or set f_ta to 0."},
    {"code-21", "maximum-speed indicator board on an occupied cell",
     "The board's cell already holds another object.",
     "indicatori_vmax, 400, ...\nindicatori_vmax, 410, ...", "Move one of the boards."},
    {"code-22", "station begins less than 350 m after the end of the previous one",
     "Stations are listed in the order of the line; each station's stretch (its position "
     "plus and minus half its length) must begin 350 m or more after the previous one ends.",
     "stazione, 0, 23, 500, ...\nstazione, 700, 23, 500, ...",
     "Move the station further on, shorten one of them, or list them in the order of the line."},
    {"code-24", "station stop marker would fall into cell 1 or lower",
     "The stop marker lies one cell before the end of the station's stretch; it must land in "
     "cell 2 or later.",
     "stazione, 0, 23, 100, ...", "Move the station on or make it longer."},
    {"code-25", "run-time failure while reading",
     "The reading ran into something it cannot go on from; the rule names which. Every code 25 "
     "deletes both text sources in the installer.",
     "", "See the more precise rule in the message."},
    {"code-25-end-of-file", "a value is missing at the end of the file",
     "The file ended while an entry still took values: the entry or one before it has fewer "
     "values than it takes.",
     "segnale, 1400, 2, 4\n(end of file)",
     "Give the entry all its values (the message says how many it takes) and end the file with "
     "'[fine]'."},
    {"code-25-number-too-wide", "a number too large for its field",
     "Each value is read into a field of fixed width: 32-bit, 16-bit (-32768 to 32767) or "
     "8-bit (0 to 255).",
     "orologio, 7, 0, 99999", "Give a value within the field's range."},
    {"code-25-outside-track", "an entry outside the track",
     "The entry's cell lies before cell 0 or past the track's last cell.", "abbattimento, -100, 1",
     "Give a position on the track."},
    {"code-25-outside-geometry", "a curve past the end of the plan geometry",
     "The plan geometry is computed metre by metre up to the line's length plus 7000 m; a "
     "curve that runs past that metre cannot be computed.",
     "curvas5, 34000, 2000   (on a line of 28000 m)", "End the curve before the line's end."},
    {"code-25-text-too-long", "a text longer than its field",
     "A station name or board text is kept with a 16-bit byte count: at most 65535 bytes.",
     "stazione, ..., (a name of 70000 characters)", "Shorten the text."},
    {"code-25-table-full", "a fixed table is full",
     "The line holds at most 80 tunnels, and stations and board texts share 80 slots.",
     "(81 'montagna' entries)", "Join tunnels or use fewer boards."},
    {"code-25-value-too-wide", "a value computed from the entry does not fit its field",
     "A value the build computes from the entry is too large for where it is kept: a speed "
     "limit is kept as km/h / 5 in one byte (at most 1277 km/h), a board speed as s x 20 + d / 5 "
     "in 16 bits, a station time in seconds in 32 bits.",
     "velocita, 0, 2000", "Give values in their usual range."},
    {"code-25-file", "a file could not be read",
     "An operation on a text source failed; the message names the operation, the path and the "
     "reason.",
     "", "Make the file readable."},
    {"code-101", "the line description does not exist", "NAME_linea.txt is not in the folder.", "",
     "Create it, or check --dir and --name."},
    {"code-102", "the line description has no [generale] section",
     "Everything up to '[generale]' is skipped, so without it nothing is read.",
     "lunghezza percorso, 3000   (no '[generale]' before it)",
     "Start the file with a line '[generale]'."},
    {"code-103", "curve keyword without class digit, or the line geometry runs past 1000000 m",
     "A curve keyword must hold a class digit 1 to 6; and the plan may not run past 1000000 m.",
     "curvas, 500, 300", "Write the class digit, as in 'curvas5'."},
    {"error-1250", "a value in the field kept for the integrity marker",
     "The build writes its integrity marker into cell 1 (dato1); an object in cell 1 (a "
     "position from 0 to 25 m, a code line from 25 to 75 m) already wrote there. The installer "
     "shows only ' Errore n. 1250' and writes nothing.",
     "segnale, 10, 2,4,1,1,0, 2,2,1,1, 255", "Move the object to 76 m or later."},
    {"error-1251", "a value in the field kept for the identification code",
     "The build writes its identification code into cell 1 (dato2); an object in cell 1 "
     "already wrote there. The installer shows only ' Errore n. 1251' and writes nothing.",
     "rallentamento, 0, 0, 500, 1, 0, 5", "Move the object to 76 m or later."},
    // Warnings: accepted data that is almost surely not meant.
    {"near-keyword", "a field one edit away from a keyword",
     "No keyword is recognised in the field, so it is ignored, and its values are read as "
     "fields that set nothing.",
     "segnal, 5000, ...", "Correct the keyword."},
    {"board-value-lost", "a maximum-speed board value that its cell cannot keep",
     "The cell keeps each speed as s x 20 + d / 5 and the stripes as s x 10 + d: a d-speed "
     "that is not a multiple of 5 below 100, or a stripe count outside 0 to 9, does not read "
     "back as itself.",
     "indicatori_vmax, 1500, 90, 90, 90, 0, 62, 0, 0, 0", "Use the values the cell can keep."},
    {"tunnel-joined", "a tunnel turned into type 3",
     "A tunnel that starts 150 m or less after the previous one ends takes type 3.",
     "montagna, 0, 500, 1\nmontagna, 600, 1000, 2",
     "Leave more than 150 m between the tunnels, or give type 3 yourself."},
    {"tunnel-empty", "a tunnel that covers no cell",
     "A tunnel covers the cells from its start to its end; one that ends before it starts, or "
     "within the same 50 m, covers none and is left out.",
     "montagna, 7400, 6300, 1", "Give the start first, then the end."},
    {"unclosed-quote", "a text whose double quote is not closed on its line",
     "A text that opens with a double quote runs to the next double quote, across lines: "
     "every entry in between, '[fine]' included, becomes part of the text.",
     "cartello_indicatore, 550, \"(Stazione)(Centrale)", "Close the quote, or leave quotes out."},
    {"stop-marker-replaces", "a station stop marker replaces another object",
     "The stop marker takes its cell whatever stood there; the object named is lost.",
     "segnale, 1050, ...\nstazione, 1000, 5, 200, ...", "Move the object or the station."},
    {"approach-marks-replaced", "approach marks replace another object's marks",
     "Each signal and station lays approach marks in the cells before it; these replace the "
     "marks of the object named in the note.",
     "segnale, 1400, ...\nsegnale, 1600, ...", "Leave more room between the two objects."},
    {"too-few-values", "an entry whose values run into the next entry",
     "The entry takes more values than stand before the next keyword, so the next keyword is "
     "read as its value and the next entry is lost or read out of step.",
     "segnale, 1400, 2,4,1,1,0, 2,2,1,1\nsegnale, 2000, ...",
     "Give the entry all its values (the message says how many)."},
    {"too-many-values", "values left over where a keyword is expected",
     "The entry took all its values; what follows on the line is read as keyword fields and "
     "ignored. A decimal comma ('1,5') splits one value in two and has this effect.",
     "velocita, 0, 90, 5", "Remove the surplus values; write whole numbers."},
    {"not-a-number", "a word where a number stands",
     "A number field that does not begin with a digit reads as 0.", "velocita, 0, settanta",
     "Write the number in digits."},
    {"number-with-text", "a number followed by other characters",
     "The number is read up to its last digit; a unit or other characters after it are "
     "ignored.",
     "segnale, 1400m, ...", "Write the number alone; units are fixed by the format."},
    {"thousands-dot", "a dot used as a thousands separator",
     "A dot is a decimal point: '6.000' reads as 6.", "lunghezza percorso, 6.000", "Write 6000."},
    {"decimal-number", "a number with a decimal part",
     "Values are whole numbers; a decimal part is rounded, halves to the even neighbour.",
     "velocita, 0, 92.5", "Write a whole number."},
    {"semicolon", "a semicolon inside a number field",
     "A semicolon separates nothing: the number ends before it and the rest is lost.",
     "velocita, 0;90", "Separate values with commas."},
    {"separator", "blanks, tabs or semicolons where commas were meant",
     "A keyword field runs to the next comma or line end, so values separated otherwise stay "
     "in it; the entry then takes its values from the fields that follow.",
     "velocita;0;90", "Separate the keyword and its values with commas."},
    {"no-generale", "a service description without [generale]",
     "Everything up to '[generale]' is skipped: without it no entry is read.",
     "velocita, 0, 90   (no '[generale]' before it)", "Start the file with a line '[generale]'."},
    {"sets-nothing", "a service description that sets nothing",
     "After '[generale]' no entry was recognised: the train runs with no station, no signal "
     "and speed 0.",
     "[generale]\n[fine]", "Add the service's entries."},
    {"no-speed-limit", "no speed limit at all",
     "Without a 'velocita' entry every cell has speed limit 0.", "[generale]\nstazione, ...",
     "Add 'velocita, 0, SPEED'."},
    {"no-speed-from-0", "no speed limit from 0",
     "The cells before the first speed-limit line keep a limit of 0 km/h.", "velocita, 500, 90",
     "Start with 'velocita, 0, SPEED'."},
    {"no-section-header", "a line description without the header that opens its body",
     "The general section runs up to the first header in brackets, such as '[curve]'; without "
     "one the body entries stand in the general section and are ignored.",
     "[generale]\nlunghezza percorso, 3000\ncurvas5, 500, 300",
     "Write a header such as '[curve]' after the general entries."},
    {"misplaced-entry", "an entry where it is not read",
     "General entries are read only in the general section, body entries only after it, and "
     "each source has its own entries.",
     "[curve]\nsfondo uno, 1", "Move the entry to its section or source."},
    {"beyond-line-end", "a position beyond the line's length",
     "The entry lies in the 7000 m of track past the line's end, which the driver never "
     "reaches in service.",
     "lunghezza percorso, 3000\n...\nsegnale, 4000, ...",
     "Check the position and the line's length."},
    {"profile-backwards", "profile lines whose positions go backwards",
     "A gradient, speed-limit or adhesion line sets its value from its position on; a line "
     "whose position lies before the previous one writes nothing, and the value of the line "
     "before it is never written.",
     "velocita, 900, 60\nvelocita, 500, 30", "List the lines in growing position."},
    {"clock-out-of-range", "a clock that is no time of day",
     "The clock's hours must be 0 to 23, minutes and seconds 0 to 59.", "orologio, 25, 0, 0",
     "Give a time of day."},
    {"comment-entry", "a comment line whose later field is read as an entry",
     "Only the field with the dash is a comment: after a comma the next field is read as a "
     "keyword field.",
     "-- prima fermata, stazione nuova", "Keep commas out of comment lines."},
    {"comment-read", "one comment line too many in a row",
     "At most two comment fields in a row are passed over (ten in the line description's "
     "general section); the next is read as a keyword field.",
     "-- uno\n-- due\n-- segnale tre", "Join the comment lines or put an empty line between."},
    {"encoding", "a source not saved in Windows-1252",
     "Sources are read one byte a character in Windows-1252: UTF-8 letters show as two "
     "characters, and UTF-16 holds no recognisable keyword.",
     "stazione, ..., CITTÀ   (saved as UTF-8)", "Save the file as Windows-1252."},
};

}  // namespace

// The array converts implicitly to a span over the whole table. Because kExplanations has static
// storage, the returned view stays valid for the rest of the program. Callers see the entries in
// table order: rejections, then warnings.
std::span<const Explanation> explanations() {
  return kExplanations;
}

// The lookup makes two passes over the table and returns a pointer into it, or nullptr when
// nothing matches (for example "99" or "code-99"). The first pass takes a full rule name as
// written, such as "near-keyword", "code-25-file" or "error-1250". The second pass accepts a bare
// number as a build message prints it, so "7" finds "code-7" and "1250" finds "error-1250".
const Explanation* find_explanation(std::string_view rule_or_code) {
  // The exact match comes first, so a rule name is never reinterpreted as a number. A plain scan
  // is enough for a table of this size.
  for (const Explanation& e : kExplanations) {
    // Comparison is exact and case-sensitive, with no trimming. " code-7" or "Code-7" therefore
    // falls through to the number pass and fails there too.
    if (e.rule == rule_or_code) return &e;
  }
  // A bare number: a build error code or an integrity message.
  for (std::string_view prefix : {"code-", "error-"}) {
    // Prefixes are tried in the order "code-" then "error-". If one number ever stood under both
    // names, the "code-" entry would win.
    for (const Explanation& e : kExplanations) {
      // The first substr starts at 0, so it never throws even when the rule is shorter than the
      // prefix. The second substr runs only once the rule is known to start with the prefix,
      // thanks to the short-circuit. Its position is then within the string, so it cannot throw
      // either. The rest after the prefix must equal the whole query. So "25" finds "code-25" but
      // not "code-25-file", whose rest is "25-file", and "25-file" finds "code-25-file".
      if (e.rule.substr(0, prefix.size()) == prefix &&
          e.rule.substr(prefix.size()) == rule_or_code) {
        // The pointer refers into the static table and stays valid, so the caller must not free
        // it.
        return &e;
      }
    }
  }
  // Neither an exact rule name nor a bare number after either prefix matched.
  return nullptr;
}

// Builds the text in four parts: a heading line "rule: title", a blank line, the meaning, then the
// example block if any, then the fix. For code-8 this gives "code-8: station position is not a
// multiple of 50", the meaning, "example:" with "  stazione, 1020, 23, 500, ..." under it, and a
// final line "fix: Round the position to a multiple of 50.". The result always ends with a line
// feed.
std::string explain_text(const Explanation& e) {
  // std::string_view has no operator+ with string literals, so each field is turned into a
  // std::string before joining. The leading blank line separates the heading from the meaning.
  std::string text =
      std::string(e.rule) + ": " + std::string(e.title) + "\n\n" + std::string(e.meaning) + "\n";
  // Entries without an example skip the whole block, including its "example:" label. The meaning
  // is then followed directly by the blank line and the fix.
  if (!e.example.empty()) {
    // The label starts with a line feed, leaving one blank line after the meaning.
    text += "\nexample:\n";
    // This works on a local view so that lines can be peeled off the front. The table entry itself
    // is left unchanged.
    std::string_view example = e.example;
    // Each pass emits one source line and removes it together with its line feed. The loop ends
    // once the view is empty.
    while (!example.empty()) {
      // On the last line there is no further LF, so find returns npos.
      const size_t end = example.find('\n');
      // Every example line is indented by two spaces. substr(0, npos) takes the rest of the view,
      // so the last line is copied whole. For example "segnale, 2500, ...\nabbattimento, 2550, 1"
      // gives the two lines "  segnale, 2500, ..." and "  abbattimento, 2550, 1".
      text += "  " + std::string(example.substr(0, end)) + "\n";
      // Adding 1 skips the LF after the line just written. When end is npos, the view is cleared
      // instead, which stops the loop. A trailing LF in an example leaves the view empty after its
      // last line, so no empty indented line is printed.
      example.remove_prefix(end == std::string_view::npos ? example.size() : end + 1);
    }
  }
  // The fix line is always written, whether or not an example was shown. It follows a blank line
  // so it stands apart from the block above it.
  return text + "\nfix: " + std::string(e.fix) + "\n";
}

}  // namespace brevanto

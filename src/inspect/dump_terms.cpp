/*
 * Turns decoded track cells and slot records into English phrases for the default dump views, each
 * derived value followed by the raw field it came from in brackets. profile_in_words describes a
 * cell's profile layer. objects_in_words joins a cell's object, any stray data, its tempo and its
 * approach mark. slot_in_words reads a slot by the role dump_slots inferred. An empty result means
 * there is nothing to describe.
 */
#include "inspect/dump_terms.h"

#include <cstdio>

#include "inspect/json.h"
#include "platform/cp1252.h"

namespace brevanto {
namespace {

std::string n(int64_t v) {
  return std::to_string(v);
}

// "07:01:00", from seconds after midnight.
std::string time_of_day(int64_t seconds) {
  // A negative count keeps its raw seconds in the text; hours above 23 are not wrapped.
  if (seconds < 0) return "a negative time (" + n(seconds) + " s)";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return buf;
}

// The metre an object of cell c stands at: one at x m takes cell x / 50 + 1.
std::string object_metres(size_t c) {
  // Example: cell 9 gives "400 m" and cell 1 gives "0 m".
  return n((static_cast<int64_t>(c) - 1) * 50) + " m";
}

// A maximum-speed board keeps each speed as s-side x 20 + d-side / 5.
std::string board_speeds(const TrackCell& c) {
  const int16_t speeds[] = {c.dato1, c.dato2, c.dato3};
  std::string s = "s side", d = "d side";
  for (int i = 0; i < 3; ++i) {
    const char* name[] = {" a ", ", b ", ", c "};
    // Example: dato1 125 gives 125 / 20 = 6 on the s side and 125 % 20 x 5 = 25 on the d side.
    s += name[i] + n(speeds[i] / 20);
    d += name[i] + n(speeds[i] % 20 * 5);
  }
  // dato4 holds the stripes as tens and units, so 23 gives 2 on the s side and 3 on the d side.
  // The raw fields follow so the decoding can be checked.
  return "maximum-speed board, speeds in km/h: " + s + "; " + d + "; stripes s side " +
         n(c.dato4 / 10) + ", d side " + n(c.dato4 % 10) + " (dato1 " + n(c.dato1) + " dato2 " +
         n(c.dato2) + " dato3 " + n(c.dato3) + " dato4 " + n(c.dato4) + ")";
}

// A signal keeps its line's values paired: s1 x 10 + d1 and so on, and
// rapp x 10 + sx x 3 + dx.
std::string signal_values(const TrackCell& c) {
  // The units digit of dato4 packs sx x 3 + dx and the rest is rapp. Example: dato4 47 gives rapp
  // 4 and sides 7, hence sx 2 and dx 1; dato1 53 gives s1 5 and d1 3.
  const int sides = c.dato4 % 10;
  std::string text = "signal, as its line gives them: sx " + n(sides / 3) + ", values s1 " +
                     n(c.dato1 / 10) + " s2 " + n(c.dato2 / 10) + " s3 " + n(c.dato3 / 10) +
                     "; dx " + n(sides % 3) + ", values d1 " + n(c.dato1 % 10) + " d2 " +
                     n(c.dato2 % 10) + " d3 " + n(c.dato3 % 10) + "; rapp " + n(c.dato4 / 10);
  // tempo is named only when non-zero, both in the words and in the raw list; objects_in_words
  // leaves a signal's tempo to this function.
  if (c.tempo != 0) text += "; tempo " + n(c.tempo);
  return text + " (dato1 " + n(c.dato1) + " dato2 " + n(c.dato2) + " dato3 " + n(c.dato3) +
         " dato4 " + n(c.dato4) + (c.tempo != 0 ? " tempo " + n(c.tempo) : "") + ")";
}

std::string slowdown_values(const TrackCell& c, const char* board) {
  std::string text = std::string(board) + ", speed " + n(c.dato1) + " km/h (dato1)";
  // dato2 and dato3 are named only when set, so a plain board reads as its speed alone.
  if (c.dato2 != 0) text += ", its line's d_v " + n(c.dato2) + " (dato2)";
  if (c.dato3 != 0) text += ", its line's f_tt " + n(c.dato3) + " (dato3)";
  return text;
}

std::string object_in_words(const TrackCell& c) {
  switch (c.oggetto) {
    case kFree:
      return "";
    case kSignal:
      return signal_values(c);
    case kSlowdownEnd:
      return slowdown_values(c, "slowdown end board");
    case kSlowdownStart:
      return slowdown_values(c, "slowdown start board");
    case kSlowdownWarning:
      return slowdown_values(c, "slowdown warning board");
    case kSlowdownMark:
      return "slowdown approach mark " + n(c.dato1) + " of 4 (dato1)";
    case kSpeedBoard:
      return board_speeds(c);
    case kStationStop:
      return "stop marker of the station in slot " + n(c.dato1) + " (dato1)";
    case kTunnelMark:
      return "free tunnel mark: a free cell inside a long tunnel";
    case kCodePoint:
      return "cab code point sending code " + n(c.dato1) + " (dato1)";
    case kCodeCut:
      return "code cut";
    case kIndicationBoard:
      return "indication board, its text in slot " + n(c.dato1) + " (dato1)";
    default:
      // An unknown kind is described by its number rather than refused, so the dump still shows
      // it.
      return "an object of unknown kind " + n(c.oggetto) + " (oggetto)";
  }
}

// An approach mark: a signal's b-th lies 2b cells before it and holds
// (sx x 3 + dx) x 10 + b; a station stop's j-th lies j cells before it and
// holds 80 + j. The two can hold the same value: the cell they count from
// tells them apart.
std::string approach_mark(const std::vector<TrackCell>& cells, size_t i) {
  const int v = cells[i].preavviso;
  // The signal reading is tried first: v 71 in cell 20 points at cell 22 (b = 1, sx x 3 + dx = 7).
  // The station-stop reading is tried only if no signal stands there.
  const int b = v % 10;
  const size_t signal = i + 2 * static_cast<size_t>(b);
  if (b >= 1 && b <= 4 && signal < cells.size() && cells[signal].oggetto == kSignal) {
    return "approach mark " + n(b) + " of the signal in cell " + n(signal) + " (preavviso " + n(v) +
           ")";
  }
  const size_t stop = i + static_cast<size_t>(v - 80);
  // Example: v 82 in cell 30 points at a stop in cell 32. The test on v comes first, so `stop` is
  // used only for values 81 to 84.
  if (v >= 81 && v <= 84 && stop < cells.size() && cells[stop].oggetto == kStationStop) {
    return "approach mark " + n(v - 80) + " of the station stop in cell " + n(stop) +
           " (preavviso " + n(v) + ")";
  }
  return "approach mark " + n(v) + " with nothing at its place (preavviso)";
}

std::string join(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& p : parts) {
    // Empty parts are skipped, so {"", "a", "b"} gives "a; b" with no stray separator.
    if (!p.empty()) text += (text.empty() ? "" : "; ") + p;
  }
  return text;
}

}  // namespace

std::string cells_in_metres(size_t first, size_t last) {
  // A profile cell c spans c x 50 to (c + 1) x 50 m, so cells 3-5 give "cells 3-5 (150-300 m)".
  // This differs from object_metres, which places an object of cell c at (c - 1) x 50.
  const std::string metres =
      n(static_cast<int64_t>(first) * 50) + "-" + n(static_cast<int64_t>(last + 1) * 50) + " m";
  if (first == last) return "cell " + n(static_cast<int64_t>(first)) + " (" + metres + ")";
  return "cells " + n(static_cast<int64_t>(first)) + "-" + n(static_cast<int64_t>(last)) + " (" +
         metres + ")";
}

std::string profile_in_words(const TrackCell& c) {
  // pendenza stores the gradient offset by 100: 103 reads "gradient +3", 97 reads "gradient -3"
  // and 100 reads "level". velocita counts steps of 5 km/h, so 24 reads 120 km/h.
  const int gradient = int{c.pendenza} - 100;
  std::string text =
      "speed limit " + n(5 * int{c.velocita}) + " km/h (velocita " + n(c.velocita) + "), ";
  if (gradient == 0) {
    text += "level";
  } else {
    text += std::string(gradient > 0 ? "gradient +" : "gradient ") + n(gradient);
  }
  text += " (pendenza " + n(c.pendenza) + "), adhesion " + n(c.aderenza) + " (aderenza)";
  if (c.montagna != 0) text += ", tunnel of type " + n(c.montagna) + " (montagna)";
  return text;
}

std::string objects_in_words(const std::vector<TrackCell>& cells, size_t i) {
  const TrackCell& c = cells[i];
  std::vector<std::string> parts;
  if (i == 1) {
    // Cell 1 carries the integrity fields, which nothing else may set.
    if (c.dato1 != 0 || c.dato2 != 0) {
      parts.push_back("integrity marker " + n(c.dato1) + " (dato1), plain identification code " +
                      n(c.dato2) + " (dato2)");
    }
    // An object in cell 1 is described only when present, so a free cell 1 holding only integrity
    // fields raises no stray-data note.
    if (c.oggetto != kFree) parts.push_back(object_in_words(c));
  } else {
    parts.push_back(object_in_words(c));
    // Data fields on a free cell belong to no object, so they are listed raw to show the stray
    // values.
    if (c.oggetto == kFree && (c.dato1 || c.dato2 || c.dato3 || c.dato4)) {
      parts.push_back("dato1 " + n(c.dato1) + " dato2 " + n(c.dato2) + " dato3 " + n(c.dato3) +
                      " dato4 " + n(c.dato4) + " with no object");
    }
  }
  // A signal's tempo is already in signal_values, so tempo is listed here only for other objects.
  if (c.oggetto != kSignal && c.tempo != 0) parts.push_back("tempo " + n(c.tempo));
  if (c.preavviso != 0) parts.push_back(approach_mark(cells, i));
  const std::string text = join(parts);
  // With no parts, the cell has nothing to describe and the result is empty.
  if (text.empty()) return "";
  return "cell " + n(static_cast<int64_t>(i)) + " (" + object_metres(i) + "): " + text;
}

std::string slot_in_words(const SlotTable& slots, int i, const std::string& role) {
  const ScenarioSlot& s = slots[static_cast<size_t>(i)];
  const std::string name = json_quote(cp1252_to_utf8(s.testo));
  if (role == "station") {
    // Values 4 to 13 of the station's line follow line order, not field order, which is why the
    // segno and intero fields are interleaved.
    return "station " + name + ", type " + n(s.tipo) + " (tipo), from " + n(s.valore1) + " to " +
           n(s.valore2) + " m (valore1, valore2), stop at " + n(s.valore3) +
           " m (valore3), scheduled " + time_of_day(s.valore4) +
           " (valore4); values 4 to 13 of its line: " + n(s.opzione) + ", " + n(s.segno4) + ", " +
           n(s.segno3) + ", " + n(s.intero1) + ", " + n(s.intero2) + ", " + n(s.segno1) + ", " +
           n(s.intero3) + ", " + n(s.intero4) + ", " + n(s.intero5) + ", " + n(s.segno2);
  }
  if (role == "board text") return "text of an indication board " + name;
  switch (i) {
    case kSlotKmTre:
    case kSlotKmDue:
    case kSlotKmUno:
      return "kilometre reference point, its three values as ordered after reading: " +
             n(s.valore1) + ", " + n(s.valore2) + ", " + n(s.valore3);
    case kSlotSizes:
      return "braked mass " + n(s.valore1) + " % (valore1), line length " + n(s.valore2) +
             " m (valore2), " + n(s.valore3) + " cars (valore3)";
    case kSlotScenery:
      // Background two is kept in valore3 and background three in valore2, hence the crossed
      // order.
      return "backgrounds one " + n(s.valore1) + " (valore1), two " + n(s.valore3) +
             " (valore3), three " + n(s.valore2) + " (valore2); scenario name " + name +
             "; integrity marker " + n(s.intero1) +
             " (intero1), position-weighted identification code " + n(s.valore4) + " (valore4)";
    case kSlotCabClock:
      // The start clock is built from hours, minutes and seconds: intero3 7, intero4 1 and intero5
      // 0 read 07:01:00.
      return "cab signal repetition from " + n(s.valore1) + " to " + n(s.valore2) +
             " m (valore1, valore2), code system " + n(s.valore3) + " (valore3); scenario code " +
             name + "; sand " + n(s.intero1) + " (intero1); clock at the start " +
             time_of_day(int64_t{s.intero3} * 3600 + int64_t{s.intero4} * 60 + s.intero5) +
             " (intero3, intero4, intero5)";
    default:
      // A slot with no role or fixed meaning gets no words, and dump_slots then falls back to its
      // raw fields.
      return "";
  }
}

}  // namespace brevanto

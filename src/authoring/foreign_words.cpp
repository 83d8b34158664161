/*
 * Turns a field that reads as an English, German, French or Spanish word into a warning naming the
 * Italian keyword meant. foreign_keyword_warning offers near_keyword the table's words for one
 * section, then looks the chosen word up again in the table to find its keyword and phrase the
 * message. The field's Windows-1252 bytes are converted to UTF-8 before they are quoted.
 */
#include "authoring/foreign_words.h"

#include <vector>

#include "line_reader/keywords.h"
#include "platform/cp1252.h"

namespace brevanto {
namespace {

// One row: a word an author may write, the keyword it stands for, and the section where that
// keyword belongs.
struct ForeignWord {
  std::string_view word;     // lower case, as compared with the field
  std::string_view keyword;  // the entry's usual text; "" for a curve
  Section section;
};

// Short aliases keep each table row on one line.
constexpr Section G = Section::kGeneral, B = Section::kBody, S = Section::kService;

// English first, then the words of other languages an author may reach for.
constexpr ForeignWord kForeign[] = {
    {"length", "lunghezza percorso", G},
    {"line length", "lunghezza percorso", G},
    {"background", "sfondo uno", G},
    {"gradient", "pendenza", B},
    {"slope", "pendenza", B},
    {"grade", "pendenza", B},
    {"incline", "pendenza", B},
    {"curve", "", B},
    {"bend", "", B},
    {"tunnel", "montagna", B},
    {"speed board", "indicatori_vmax", B},
    {"speed sign", "indicatori_vmax", B},
    {"board", "cartello_indicatore", B},
    {"sign", "cartello_indicatore", B},
    {"signboard", "cartello_indicatore", B},
    {"speed", "velocita", S},
    {"speed limit", "velocita", S},
    {"adhesion", "aderenza", S},
    {"clock", "orologio", S},
    {"sand", "sabbia", S},
    {"signal", "segnale", S},
    {"slowdown", "rallentamento", S},
    {"slow down", "rallentamento", S},
    {"speed restriction", "rallentamento", S},
    {"station", "stazione", S},
    {"cars", "numero vetture", S},
    {"coaches", "numero vetture", S},
    {"wagons", "numero vetture", S},
    {"braked mass", "percentuale massa frenata", S},
    {"brake percentage", "percentuale massa frenata", S},
    {"cab code", "abbattimento", S},
    // German, French and Spanish.
    {"steigung", "pendenza", B},
    {"gefalle", "pendenza", B},
    {"pente", "pendenza", B},
    {"pendiente", "pendenza", B},
    {"kurve", "", B},
    {"courbe", "", B},
    {"tunel", "montagna", B},
    {"geschwindigkeit", "velocita", S},
    {"vitesse", "velocita", S},
    {"velocidad", "velocita", S},
    {"bahnhof", "stazione", S},
    {"gare ferroviaire", "stazione", S},
    {"estacion", "stazione", S},
    {"senal", "segnale", S},
    {"ralentissement", "rallentamento", S},
    {"langsamfahrstelle", "rallentamento", S},
    {"horloge", "orologio", S},
    {"reloj", "orologio", S},
};

}  // namespace

std::optional<std::string> foreign_keyword_warning(std::string_view field, Section section,
                                                   bool curves) {
  // Curve rows have no keyword, so they are offered only when curves are read; otherwise "curve"
  // or "kurve" gives no warning. The views point into the table's constant strings, so they stay
  // valid for the second loop.
  std::vector<std::string_view> words;
  for (const ForeignWord& f : kForeign) {
    if (f.section == section && (curves || !f.keyword.empty())) words.push_back(f.word);
  }
  const std::optional<std::string_view> word = near_keyword(field, words);
  if (!word) return std::nullopt;
  // Rows are matched on both word and section, so the row found is one the first loop offered.
  for (const ForeignWord& f : kForeign) {
    if (f.word != *word || f.section != section) continue;
    // Blanks and tabs around the field are dropped before quoting: in "  signal " start is 2 and
    // end is 7, so six bytes are shown.
    const size_t start = field.find_first_not_of(" \t");
    const size_t end = field.find_last_not_of(" \t");
    const std::string written = cp1252_to_utf8(field.substr(start, end - start + 1));
    const std::string ignored =
        "'" + written + "' is no keyword and is ignored (keywords are Italian)";
    // A curve keyword carries its side and class, so the message describes 'curvas' and 'curvad'
    // instead of naming one keyword.
    if (f.keyword.empty()) {
      return ignored +
             ": a curve to the left is 'curvas' and its class, to the right 'curvad' and its "
             "class (1 to 6), as in 'curvas5'";
    }
    return ignored + "; did you mean '" + std::string(f.keyword) + "'?";
  }
  return std::nullopt;
}

}  // namespace brevanto

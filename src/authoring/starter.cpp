/*
 * Returns a small starter scenario whose texts sit here as raw string literals with LF line ends.
 * Each of the two sources and the three driver documents is converted to CR LF by with_crlf and
 * placed into a StarterSources, in the order that struct declares its fields. The documents
 * describe the same run as the service description, so editing one of them alone leaves them out
 * of step.
 */
#include "authoring/starter.h"

#include <string_view>

namespace brevanto {
namespace {

// Comments are lines holding a dash and no comma; at most two in a row in the
// body and in the service description.
constexpr std::string_view kLine = R"([generale]
-- Line description: the line itself. A dash makes a line a comment.
-- Entries: a keyword then its values separated by commas.
lunghezza percorso, 5000
progressiva chilometrica uno, 0, 0, 0
progressiva chilometrica due, 0, 0, 0
progressiva chilometrica tre, 0, 0, 0
sfondo uno, 1
sfondo due, 0
sfondo tre, 0
ripetizione segnali 4 codici, 0, 0
[curve]
-- start and length in metres; s turns left and d right; digit 1 to 6 the class
curvad4, 1500, 400
curvas5, 3000, 300
[pendenze]
pendenza, 0, 0
pendenza, 2000, 5
pendenza, 3500, 0
[montagne]
-- start and end in metres and the type
montagna, 2600, 3000, 1
[cartelli]
indicatori_vmax, 400, 90, 90, 90, 0, , , , 0
[indicazioni]
cartello_indicatore, 550, (Stazione    )(Inizio      )(a 250 m     )
[fine]
)";

// The documents a package carries to the driver, in Windows-1252.
constexpr std::string_view kTrainCard = R"(SCHEDA TRENO
Treno da INIZIO ad ARRIVO, 6 vetture, massa frenata 135%.
Scrivete qui l'orario: le stazioni con arrivi e partenze.
)";

// Restates the slowdown of the service description: the rallentamento entry at 2500 with 60 and
// 700, and the speed limits of 60 from 2500 and 90 again from 3200 (2500 + 700).
constexpr std::string_view kSlowdownOrder = R"(RALLENTAMENTI
Da 2500 m per 700 m: 60 km/h.
)";

constexpr std::string_view kNotes = R"(NOTE
Scrivete qui cosa il macchinista deve sapere della linea e del servizio.
)";

// Every position here stays within the line length of 5000 set in the line description: stations
// at 0 and 4000, signals at 1400 and 3600, the slowdown from 2500 to 3200.
constexpr std::string_view kService = R"([generale]
-- Service description: the train and its run.
percentuale massa frenata, 135
numero vetture, 6
sabbia, 100
orologio, 7, 0, 0
[aderenze]
aderenza, 0, 100
[vel_limite]
-- from this position in metres on: this speed in km/h
velocita, 0, 90
velocita, 2500, 60
velocita, 3200, 90
[stazioni]
-- position and type and length then ten values then the time and the name
stazione, 0, 23, 500, 0, 0, 0, 0,0,0, 4,1,1, 1, 7, 1, 0, INIZIO
stazione, 4000, 23, 500, 0, 0, 0, 0,0,0, 4,1,1, 1, 7, 6, 0, ARRIVO
[rallentamenti]
rallentamento, 2500, 60, 700, 1, 0, 0
[segnali]
segnale, 1400, 2, 4, 1, 1, 0, 2, 2, 1, 1, 255
segnale, 3600, 2, 4, 1, 1, 0, 2, 2, 1, 1, 255
[codici]
[fine]
)";

// Puts a CR before every LF; the literals hold LF alone, so "a\nb\n" becomes "a\r\nb\r\n" and
// every line ends in CR LF as the header promises.
std::string with_crlf(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace

StarterSources starter_scenario() {
  return StarterSources{with_crlf(kLine), with_crlf(kService), with_crlf(kTrainCard),
                        with_crlf(kSlowdownOrder), with_crlf(kNotes)};
}

}  // namespace brevanto

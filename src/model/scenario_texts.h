#pragma once
// The six texts of a scenario in the form an installer carries them: UTF-8,
// one line per line, each line ended by a line feed. The same six files make
// a scenario folder.
#include <array>
#include <string_view>

namespace brevanto {

struct ScenarioTexts {
  std::string_view identity;       // line 1 the scenario name, line 2 the scenario code
  std::string_view linea;          // line description
  std::string_view treno;          // service description
  std::string_view note;           // notes document
  std::string_view rallentamenti;  // slowdown order document
  std::string_view scheda;         // train card document
};

// One text of the six: its member and its file name in a scenario folder.
struct ScenarioTextKind {
  std::string_view ScenarioTexts::*text;
  std::string_view file_name;
};

// The six in their fixed order, the order of a package's payload.
inline constexpr std::array<ScenarioTextKind, 6> kScenarioTextKinds{{
    {&ScenarioTexts::identity, "identity.txt"},
    {&ScenarioTexts::linea, "linea.txt"},
    {&ScenarioTexts::treno, "treno.txt"},
    {&ScenarioTexts::note, "note.txt"},
    {&ScenarioTexts::rallentamenti, "rallentamenti.txt"},
    {&ScenarioTexts::scheda, "scheda.txt"},
}};

}  // namespace brevanto

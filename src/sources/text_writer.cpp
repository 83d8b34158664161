#include "sources/text_writer.h"

#include "sources/embedded_scenario.h"

namespace brevanto {

void write_text_list(FileSystem&, const std::string&, const std::vector<std::string>&) {}  // stub
std::vector<std::string> embedded_list(std::string_view) {
  return {};
}  // stub
ScenarioIdentity embedded_identity() {
  return {"Brevanto", "L47100"};
}  // stub
void dati_linea(FileSystem&, const ScenarioPaths&) {}
void dati_treno(FileSystem&, const ScenarioPaths&) {}
void dati_note(FileSystem&, const ScenarioPaths&) {}
void dati_rallentamenti(FileSystem&, const ScenarioPaths&) {}
void dati_scheda(FileSystem&, const ScenarioPaths&) {}

}  // namespace brevanto

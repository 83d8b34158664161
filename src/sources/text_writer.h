#pragma once
// The embedded text writer and the five writers of the scenario's texts.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/build.h"
#include "model/scenario_texts.h"
#include "platform/file_system.h"

namespace brevanto {

// Ends every list; never written, and never a content line.
inline constexpr std::string_view kEndMarker = "riferimento fine del file";

// Makes the file fresh and writes the lines up to the first one equal to the
// end marker, each followed by CR LF.
void write_text_list(FileSystem& fs, const std::string& path,
                     const std::vector<std::string>& lines);

// A line of a scenario text that cannot be written as it stands (not
// Windows-1252, holding a carriage return, or equal to the end marker).
struct TextFault {
  std::string_view file_name;  // the text's file in a scenario folder
  size_t line = 0;             // from 1; 0 when the text as a whole is at fault
  std::string what;
};

// The lines of a scenario text (UTF-8, one line per line feed; the last line
// feed ends the last line) as Windows-1252 bytes, with the end marker
// appended; or the first line that cannot be written.
struct TextList {
  std::vector<std::string> lines;
  std::optional<TextFault> fault;
};
TextList text_list(std::string_view utf8_text);

// The same for a text the program carries, whose fault is a fault of the
// program's own data: std::logic_error.
std::vector<std::string> embedded_list(std::string_view utf8_text);

// The first fault of six texts that must be written whole: every line of each
// text, and an identity of a name and a code. Texts without a fault can be
// installed without a logic_error.
std::optional<TextFault> first_text_fault(const ScenarioTexts& texts);

// The texts the program carries.
ScenarioTexts embedded_texts();

// The scenario identity of the texts: the first line of the identity is the
// name, the second the code.
ScenarioIdentity identity_of(const ScenarioTexts& texts);
inline ScenarioIdentity embedded_identity() {
  return identity_of(embedded_texts());
}

// The five writers, each writing its list of the texts into its file; without
// texts, the embedded ones.
void dati_linea(FileSystem& fs, const ScenarioPaths& paths, const ScenarioTexts& texts);
void dati_treno(FileSystem& fs, const ScenarioPaths& paths, const ScenarioTexts& texts);
void dati_note(FileSystem& fs, const ScenarioPaths& paths, const ScenarioTexts& texts);
void dati_rallentamenti(FileSystem& fs, const ScenarioPaths& paths, const ScenarioTexts& texts);
void dati_scheda(FileSystem& fs, const ScenarioPaths& paths, const ScenarioTexts& texts);
inline void dati_linea(FileSystem& fs, const ScenarioPaths& paths) {
  dati_linea(fs, paths, embedded_texts());
}
inline void dati_treno(FileSystem& fs, const ScenarioPaths& paths) {
  dati_treno(fs, paths, embedded_texts());
}
inline void dati_note(FileSystem& fs, const ScenarioPaths& paths) {
  dati_note(fs, paths, embedded_texts());
}
inline void dati_rallentamenti(FileSystem& fs, const ScenarioPaths& paths) {
  dati_rallentamenti(fs, paths, embedded_texts());
}
inline void dati_scheda(FileSystem& fs, const ScenarioPaths& paths) {
  dati_scheda(fs, paths, embedded_texts());
}

}  // namespace brevanto

#pragma once
// The embedded text writer and the five writers of the scenario's texts.
#include <string>
#include <string_view>
#include <vector>

#include "model/build.h"
#include "platform/file_system.h"

namespace brevanto {

// Ends every list; never written, and never a content line.
inline constexpr std::string_view kEndMarker = "riferimento fine del file";

// Makes the file fresh and writes the lines up to the first one equal to the
// end marker, each followed by CR LF.
void write_text_list(FileSystem& fs, const std::string& path,
                     const std::vector<std::string>& lines);

// The lines of an embedded text (UTF-8, one line per line feed; the last line
// feed ends the last line) as Windows-1252 bytes, with the end marker
// appended. A line that cannot be written as it stands (not Windows-1252,
// holding a carriage return, or equal to the end marker) is a fault of the
// program's own data: std::logic_error.
std::vector<std::string> embedded_list(std::string_view utf8_text);

// The scenario identity the program carries: the first line of the embedded
// identity is the name, the second the code.
ScenarioIdentity embedded_identity();

// The five writers, each writing its embedded list into its file.
void dati_linea(FileSystem& fs, const ScenarioPaths& paths);
void dati_treno(FileSystem& fs, const ScenarioPaths& paths);
void dati_note(FileSystem& fs, const ScenarioPaths& paths);
void dati_rallentamenti(FileSystem& fs, const ScenarioPaths& paths);
void dati_scheda(FileSystem& fs, const ScenarioPaths& paths);

}  // namespace brevanto

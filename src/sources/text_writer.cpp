#include "sources/text_writer.h"

#include <optional>
#include <stdexcept>

#include "platform/cp1252.h"
#include "sources/embedded_scenario.h"

namespace brevanto {
namespace {

// A line of an embedded text that cannot be written as it stands: the
// scenario folder was edited wrongly, so the program itself is faulty.
[[noreturn]] void data_fault(size_t line_number, const std::string& what) {
  throw std::logic_error("embedded text, line " + std::to_string(line_number) + ": " + what);
}

std::string to_cp1252(std::string_view utf8, size_t line_number) {
  // A carriage return means the file lost its LF-only line ends on the way
  // (a checkout converting them); the CR LF are ours to add.
  if (utf8.find('\r') != std::string_view::npos) data_fault(line_number, "carriage return");
  std::optional<std::string> bytes = utf8_to_cp1252(utf8);
  if (!bytes) data_fault(line_number, "not Windows-1252 text");
  // Such a line would silently cut the file short at that point.
  if (*bytes == kEndMarker) data_fault(line_number, "equal to the end marker");
  return *std::move(bytes);
}

}  // namespace

void write_text_list(FileSystem& fs, const std::string& path,
                     const std::vector<std::string>& lines) {
  std::string content;
  for (const std::string& line : lines) {
    if (line == kEndMarker) break;
    content += line;
    content += "\r\n";
  }
  write_bytes(fs, path, content);
}

std::vector<std::string> embedded_list(std::string_view utf8_text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < utf8_text.size()) {
    size_t end = utf8_text.find('\n', start);
    if (end == std::string_view::npos) end = utf8_text.size();
    lines.push_back(to_cp1252(utf8_text.substr(start, end - start), lines.size() + 1));
    start = end + 1;
  }
  lines.emplace_back(kEndMarker);
  return lines;
}

ScenarioIdentity embedded_identity() {
  const std::vector<std::string> lines = embedded_list(embedded::identity);
  // The list ends with the marker, so name and code need three entries.
  if (lines.size() < 3) data_fault(lines.size(), "the identity needs a name and a code");
  return {lines[0], lines[1]};
}

void dati_linea(FileSystem& fs, const ScenarioPaths& paths) {
  write_text_list(fs, paths.line_description, embedded_list(embedded::linea));
}

void dati_treno(FileSystem& fs, const ScenarioPaths& paths) {
  write_text_list(fs, paths.service_description, embedded_list(embedded::treno));
}

void dati_note(FileSystem& fs, const ScenarioPaths& paths) {
  write_text_list(fs, paths.notes, embedded_list(embedded::note));
}

void dati_rallentamenti(FileSystem& fs, const ScenarioPaths& paths) {
  write_text_list(fs, paths.slowdown_order, embedded_list(embedded::rallentamenti));
}

void dati_scheda(FileSystem& fs, const ScenarioPaths& paths) {
  write_text_list(fs, paths.train_card, embedded_list(embedded::scheda));
}

}  // namespace brevanto

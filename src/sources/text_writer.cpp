#include "sources/text_writer.h"

#include <stdexcept>

#include "platform/cp1252.h"
#include "sources/embedded_scenario.h"

namespace brevanto {
namespace {

std::optional<std::string> line_fault(std::string_view utf8, std::string& bytes) {
  // A carriage return means the file lost its LF-only line ends on the way
  // (a checkout converting them); the CR LF are ours to add.
  if (utf8.find('\r') != std::string_view::npos) return "carriage return";
  std::optional<std::string> converted = utf8_to_cp1252(utf8);
  if (!converted) return "not Windows-1252 text";
  // Such a line would silently cut the file short at that point.
  if (*converted == kEndMarker) return "equal to the end marker";
  bytes = *std::move(converted);
  return std::nullopt;
}

// The texts' lists, each written by its writer into its file.
void write_text(FileSystem& fs, const std::string& path, std::string_view text) {
  write_text_list(fs, path, embedded_list(text));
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

TextList text_list(std::string_view utf8_text) {
  TextList list;
  size_t start = 0;
  while (start < utf8_text.size()) {
    size_t end = utf8_text.find('\n', start);
    if (end == std::string_view::npos) end = utf8_text.size();
    std::string bytes;
    if (std::optional<std::string> what = line_fault(utf8_text.substr(start, end - start), bytes)) {
      list.fault = TextFault{{}, list.lines.size() + 1, *std::move(what)};
      return list;
    }
    list.lines.push_back(std::move(bytes));
    start = end + 1;
  }
  list.lines.emplace_back(kEndMarker);
  return list;
}

std::vector<std::string> embedded_list(std::string_view utf8_text) {
  TextList list = text_list(utf8_text);
  // The scenario folder was edited wrongly, so the program itself is faulty.
  if (list.fault) {
    throw std::logic_error("embedded text, line " + std::to_string(list.fault->line) + ": " +
                           list.fault->what);
  }
  return std::move(list.lines);
}

std::optional<TextFault> first_text_fault(const ScenarioTexts& texts) {
  for (const ScenarioTextKind& kind : kScenarioTextKinds) {
    TextList list = text_list(texts.*kind.text);
    if (list.fault) {
      list.fault->file_name = kind.file_name;
      return list.fault;
    }
    // The list ends with the marker, so name and code need three entries.
    if (kind.text == &ScenarioTexts::identity && list.lines.size() < 3) {
      return TextFault{kind.file_name, 0, "the identity needs a name and a code"};
    }
  }
  return std::nullopt;
}

ScenarioTexts embedded_texts() {
  return {embedded::identity, embedded::linea,         embedded::treno,
          embedded::note,     embedded::rallentamenti, embedded::scheda};
}

ScenarioIdentity identity_of(const ScenarioTexts& texts) {
  const std::vector<std::string> lines = embedded_list(texts.identity);
  if (lines.size() < 3) {
    throw std::logic_error("embedded text, line " + std::to_string(lines.size()) +
                           ": the identity needs a name and a code");
  }
  return {lines[0], lines[1]};
}

void dati_linea(FileSystem& fs, const ScenarioPaths& paths, const ScenarioTexts& texts) {
  write_text(fs, paths.line_description, texts.linea);
}

void dati_treno(FileSystem& fs, const ScenarioPaths& paths, const ScenarioTexts& texts) {
  write_text(fs, paths.service_description, texts.treno);
}

void dati_note(FileSystem& fs, const ScenarioPaths& paths, const ScenarioTexts& texts) {
  write_text(fs, paths.notes, texts.note);
}

void dati_rallentamenti(FileSystem& fs, const ScenarioPaths& paths, const ScenarioTexts& texts) {
  write_text(fs, paths.slowdown_order, texts.rallentamenti);
}

void dati_scheda(FileSystem& fs, const ScenarioPaths& paths, const ScenarioTexts& texts) {
  write_text(fs, paths.train_card, texts.scheda);
}

}  // namespace brevanto

/*
 * Converts scenario text files into the carried form (UTF-8, LF line ends) and fills a
 * FolderReading from an author's folder or a package folder. Each converter walks the bytes once,
 * turning CR LF or LF into LF, counting line and column in characters, and stopping at the first
 * encoding fault. read_text turns such a fault into a "file:line:column: error:" problem with
 * kExitRejected, and the folder readers stop there.
 */
#include "tool/authoring_folder.h"

#include <cstdio>

#include "package/payload.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "startup/startup.h"

namespace brevanto {
namespace {

std::string hex_byte(unsigned char byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", byte);
  return text;
}

// A line end at `i`: LF, or CR LF (its CR skipped). A CR alone is a fault.
bool line_end(std::string_view bytes, size_t& i) {
  // Moves `i` onto the LF of a CR LF so the caller's next step goes past both; the bounds check
  // keeps a final CR from reading past the end.
  if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
  return bytes[i] == '\n';
}

constexpr const char* kLoneCr = "expected a line end of CR LF or LF, found a carriage return alone";

// The bytes of one well-formed UTF-8 character at `i`, or 0.
size_t utf8_length(std::string_view bytes, size_t i) {
  const auto lead = static_cast<unsigned char>(bytes[i]);
  // Lead bytes 0xC0, 0xC1, 0xF5 and up and continuation bytes 0x80 to 0xBF give 0, as does a
  // sequence cut short by the end of the input.
  const size_t length = lead < 0x80                   ? 1
                        : lead >= 0xC2 && lead < 0xE0 ? 2
                        : lead >= 0xE0 && lead < 0xF0 ? 3
                        : lead >= 0xF0 && lead < 0xF5 ? 4
                                                      : 0;
  if (length == 0 || i + length > bytes.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

std::string code_point_of(std::string_view character) {
  const auto lead = static_cast<unsigned char>(character[0]);
  // Keeps the lead byte's payload bits: for two bytes 0x7F >> 2 = 0x1F, so 0xC3 0xA9 gives 0x03,
  // then (0x03 << 6) | 0x29 = 0xE9, shown as U+00E9.
  char32_t cp = character.size() == 1 ? lead : lead & (0x7F >> character.size());
  for (size_t k = 1; k < character.size(); ++k) {
    cp = (cp << 6) | (static_cast<unsigned char>(character[k]) & 0x3F);
  }
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(cp));
  return text;
}

}  // namespace

ScenarioTexts FolderReading::views() const {
  ScenarioTexts views;
  // Each string is assigned through the member pointer at the same index of kScenarioTextKinds, so
  // texts must follow that table's order.
  for (size_t i = 0; i < texts.size(); ++i) views.*kScenarioTextKinds[i].text = texts[i];
  return views;
}

std::optional<EncodingFault> utf8_of_windows_1252(std::string_view bytes, std::string& utf8) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (line_end(bytes, i)) {
      utf8 += '\n';
      ++line;
      column = 1;
      continue;
    }
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte == '\r') return EncodingFault{line, column, kLoneCr};
    const std::string character = cp1252_to_utf8(bytes.substr(i, 1));
    // The UTF-8 form of U+FFFD marks a byte the conversion could not map; that byte is reported in
    // hex.
    if (character == "\xEF\xBF\xBD") {
      return EncodingFault{line, column,
                           "expected Windows-1252 text, found the byte " + hex_byte(byte) +
                               ", which Windows-1252 leaves undefined"};
    }
    utf8 += character;
    ++column;
  }
  return std::nullopt;
}

std::optional<EncodingFault> carried_utf8(std::string_view bytes, std::string& utf8) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  size_t line = 1, column = 1;
  for (size_t i = 0; i < bytes.size();) {
    if (line_end(bytes, i)) {
      utf8 += '\n';
      ++line;
      column = 1;
      ++i;
      continue;
    }
    if (bytes[i] == '\r') return EncodingFault{line, column, kLoneCr};
    const size_t length = utf8_length(bytes, i);
    if (length == 0) {
      return EncodingFault{line, column,
                           "expected UTF-8 text, found the byte " +
                               hex_byte(static_cast<unsigned char>(bytes[i])) +
                               ", which starts no UTF-8 character there"};
    }
    const std::string_view character = bytes.substr(i, length);
    // A well-formed character that utf8_to_cp1252 cannot map also stops the walk, reported by its
    // code point.
    if (!utf8_to_cp1252(character)) {
      return EncodingFault{
          line, column,
          "expected a character that Windows-1252 can write, found " + code_point_of(character)};
    }
    utf8 += character;
    i += length;
    ++column;
  }
  return std::nullopt;
}

}  // namespace brevanto

namespace brevanto {
namespace {

// A text's file read and turned into the carried form by `convert`; false,
// with the problem told, at the first encoding fault.
template <typename Convert>
bool read_text(FileSystem& fs, FolderReading& reading, size_t i, Convert convert) {
  // The converter appends into texts[i], so a partly converted text stays there after a fault.
  const std::string bytes = fs.read_at_most(reading.files[i], kMaxPackageText);
  if (std::optional<EncodingFault> fault = convert(bytes, reading.texts[i])) {
    reading.problem = reading.files[i] + ":" + std::to_string(fault->line) + ":" +
                      std::to_string(fault->column) + ": error: " + fault->what;
    reading.status = kExitRejected;
    return false;
  }
  return true;
}

}  // namespace

FolderReading read_authoring_folder(FileSystem& fs, const ScenarioPaths& paths,
                                    const ScenarioIdentity& names) {
  FolderReading reading;
  // Slot 0 has no file: its text is built from NAME and CODE, one per line.
  reading.files = {"",          paths.line_description, paths.service_description,
                   paths.notes, paths.slowdown_order,   paths.train_card};
  reading.texts[0] = names.name + "\n" + names.code + "\n";
  const std::array<std::string_view, 3> documents{"notes document", "slowdown order", "train card"};
  // Only indexes 3 to 5, the three documents, are checked up front, each labelled by documents[i -
  // 3]; the two sources at 1 and 2 are simply read.
  for (size_t i = 3; i < reading.files.size(); ++i) {
    if (fs.exists(reading.files[i])) continue;
    reading.problem = "scenario-tool: the " + std::string(documents[i - 3]) + " '" +
                      reading.files[i] +
                      "' is missing: a package carries it to the player; write it in "
                      "Windows-1252 beside the sources (scenario-tool new writes a short one "
                      "to start from)";
    reading.status = kExitFileError;
    return reading;
  }
  for (size_t i = 1; i < reading.files.size(); ++i) {
    if (!read_text(fs, reading, i, utf8_of_windows_1252)) return reading;
  }
  return reading;
}

FolderReading read_package_folder(FileSystem& fs, const std::string& folder) {
  FolderReading reading;
  for (size_t i = 0; i < reading.files.size(); ++i) {
    // All six texts, identity included, come from files named by kScenarioTextKinds and are read
    // as UTF-8.
    reading.files[i] = folder + "/" + std::string(kScenarioTextKinds[i].file_name);
    if (!read_text(fs, reading, i, carried_utf8)) return reading;
  }
  return reading;
}

}  // namespace brevanto

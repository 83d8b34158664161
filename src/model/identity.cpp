/*
 * Checks that a scenario's NAME and CODE can serve as file names. Each value is checked alone
 * first; then the file names built from them are checked for being equal, for differing only in
 * letter case, and for exceeding the length limit; last, the limit is checked against the
 * temporary files. identity_problem returns the first problem found as an English message, or
 * nullopt when there is none. quoted_value shows a value with its control bytes escaped, so that
 * each message stays printable.
 */
#include "model/identity.h"

#include <cctype>
#include <cstdio>

namespace brevanto {
namespace {

constexpr std::string_view kForbidden = "/\\:*?\"<>|";

// Bytes below 0x20 and DEL count as control characters; bytes from 0x80 up do not.
bool is_control(unsigned char c) {
  return c < 0x20 || c == 0x7f;
}

// A rule that one of the two values breaks on its own.
std::optional<std::string> value_problem(const char* what, const std::string& value) {
  const std::string shown = std::string(what) + " " + quoted_value(value);
  // Emptiness and the folder names are tested before the bytes. NUL is tested before the general
  // control-character case so that it gets its own message, which does not quote the value.
  if (value.empty()) return std::string(what) + " is empty";
  if (value == "." || value == "..") return shown + " is not a name: '.' and '..' name folders";
  for (unsigned char c : value) {
    if (c == 0) return std::string(what) + " holds a NUL byte";
    if (is_control(c)) return shown + " holds a control character";
    if (kForbidden.find(static_cast<char>(c)) != std::string_view::npos) {
      return shown + " holds '" + std::string(1, static_cast<char>(c)) +
             "', which a file name may not hold (not / \\ : * ? \" < > |)";
    }
  }
  return std::nullopt;
}

// Each byte is lowered on its own with std::tolower; the comparison below uses this folding to
// find names that differ only in letter case.
std::string folded(const std::string& name) {
  std::string out = name;
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

// The same names scenario_paths builds, without the folder, each with the role used in messages.
// The three document names are added only when `documents` is set.
std::vector<ScenarioFileName> scenario_file_names(const ScenarioIdentity& id, bool documents) {
  const std::string base = id.name;
  const std::string coded = base + "_" + id.code;
  std::vector<ScenarioFileName> names = {
      {"line description", base + "_linea.txt"},
      {"service description", coded + "-.txt"},
      {"geometry file", base + "_linea.dat"},
      {"slot file", coded + ".sim"},
      {"track file", coded + ".dat"},
  };
  if (documents) {
    names.push_back({"train card", coded + "_scheda_treno.txt"});
    names.push_back({"slowdown order", coded + "_rallentamenti.txt"});
    names.push_back({"notes", coded + "_note.txt"});
  }
  return names;
}

std::optional<std::string> identity_problem(const ScenarioIdentity& id, bool documents,
                                            size_t name_limit, size_t temporary_max) {
  if (auto problem = value_problem("NAME", id.name)) return problem;
  if (auto problem = value_problem("CODE", id.code)) return problem;
  const std::vector<ScenarioFileName> names = scenario_file_names(id, documents);
  for (size_t i = 0; i < names.size(); ++i) {
    for (size_t j = i + 1; j < names.size(); ++j) {
      // Every pair is compared once. For example, NAME "x" and CODE "linea" make the track file
      // "x_linea.dat", which is also the geometry file's name.
      if (names[i].name == names[j].name) {
        return "NAME and CODE give the " + std::string(names[i].role) + " and the " +
               names[j].role + " one name, " + quoted_value(names[i].name);
      }
      // The case-folded test comes after the exact test for each pair, so names that are exactly
      // equal get the plainer message.
      if (folded(names[i].name) == folded(names[j].name)) {
        return "NAME and CODE give the " + std::string(names[i].role) + " " +
               quoted_value(names[i].name) + " and the " + names[j].role + " " +
               quoted_value(names[j].name) +
               ", names that differ only in letter case, which Windows takes for one";
      }
    }
  }
  for (const ScenarioFileName& file : names) {
    // Lengths are in bytes and are checked only once the names are distinct.
    if (file.name.size() > name_limit) {
      return "NAME and CODE make the " + std::string(file.role) + "'s name " +
             quoted_value(file.name) + " " + std::to_string(file.name.size()) +
             " bytes long; the file system takes at most " + std::to_string(name_limit);
    }
  }
  // This test does not depend on NAME or CODE. It fails whenever the longest temporary name
  // exceeds the limit.
  if (temporary_max > name_limit) {
    return "the file system takes names of at most " + std::to_string(name_limit) +
           " bytes, too few for the temporary files";
  }
  return std::nullopt;
}

std::string quoted_value(std::string_view value) {
  std::string out = "'";
  for (unsigned char c : value) {
    if (is_control(c)) {
      char escaped[8];
      // A control byte such as 0x09 becomes the four characters \x09; the 8-byte buffer holds
      // these plus the terminating NUL. Every other byte is copied as it is.
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "'";
}

}  // namespace brevanto

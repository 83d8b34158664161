#pragma once
// Whether a scenario's name and code can name its files: checked before
// anything is read or written, by the authoring tool for the NAME and CODE
// it is given and when an installer is built for the identity it carries.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/build.h"

namespace brevanto {

// One file of a scenario: what it is and its name without a folder.
struct ScenarioFileName {
  const char* role;  // "geometry file"
  std::string name;  // "Brevanto_linea.dat"
};

// The names of the scenario's files: the two text sources and the three
// compiled files, and with `documents` also the driver's three documents.
std::vector<ScenarioFileName> scenario_file_names(const ScenarioIdentity& id, bool documents);

// Why the identity cannot name the scenario's files, or nothing when it can.
// The rules: NAME and CODE are not empty, not "." or "..", and hold no "/",
// "\", ":", "*", "?", '"', "<", ">", "|" or control character (the compiled
// files travel to Windows machines); no two of the files' names are the same,
// even letter case aside (Windows does not tell "A" from "a"); every name fits
// `name_limit` bytes, the longest name the folder's file system takes, and so
// does a temporary name of `temporary_max` bytes.
std::optional<std::string> identity_problem(const ScenarioIdentity& id, bool documents,
                                            size_t name_limit, size_t temporary_max);

// A value as a message shows it: in single quotes, control bytes as \xNN.
std::string quoted_value(std::string_view value);

}  // namespace brevanto

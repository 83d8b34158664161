#pragma once
// The rules a scenario identity must keep to be used in file names.
#include <optional>
#include <string>

#include "model/build.h"

namespace brevanto {

// The first rule the name or code (Windows-1252 bytes) breaks, in words, or
// nothing: not empty, not "." or "..", no path separator, control character
// or character Windows forbids in a file name, no two of the scenario's file
// names the same, and every name (with its temporary) short enough for the
// file system.
std::optional<std::string> identity_rule_broken(const ScenarioIdentity& id);

}  // namespace brevanto

#pragma once
// The help texts of scenario-tool: the whole of them, and one command's.
#include <optional>
#include <string>
#include <string_view>

namespace brevanto {

constexpr const char* kToolVersion = "scenario-tool 1.0.0";

std::string full_help();
// The usage and meaning of one command with the names' rules and the exit
// statuses; nothing for a word that is no command.
std::optional<std::string> command_help(std::string_view command);

}  // namespace brevanto

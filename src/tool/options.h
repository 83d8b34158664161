#pragma once
// Command-line parsing shared by the subcommands of scenario-tool.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace brevanto {

// A bad command line; the message says what is wrong.
struct UsageError {
  std::string message;
};

struct Options {
  std::map<std::string, std::string> values;  // "--dir" -> "path"
  std::set<std::string> flags;                // "--no-geometry"
  std::vector<std::string> positional;

  bool has(const std::string& flag) const { return flags.count(flag) != 0; }
  std::optional<std::string> value(const std::string& option) const;
  std::string required(const std::string& option) const;  // UsageError when missing
};

// Splits arguments into options that take a value, flags and positional
// arguments; anything else starting with "-" is a UsageError.
Options parse_options(const std::vector<std::string>& args, const std::set<std::string>& with_value,
                      const std::set<std::string>& flags);

}  // namespace brevanto

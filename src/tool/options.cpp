/*
 * Parses a command line against two sets of known option words, filling an Options whose accessors
 * then read the values. A value may follow its option as the next argument, or come after "=" in
 * the same one.
 */
#include "tool/options.h"

namespace brevanto {

std::optional<std::string> Options::value(const std::string& option) const {
  auto it = values.find(option);
  if (it == values.end()) return std::nullopt;
  return it->second;
}

std::string Options::required(const std::string& option) const {
  if (std::optional<std::string> v = value(option)) return *v;
  throw UsageError{"missing " + option};
}

Options parse_options(const std::vector<std::string>& args, const std::set<std::string>& with_value,
                      const std::set<std::string>& flags) {
  Options options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // "--option=value" is "--option value".
    const size_t equals = arg.find('=');
    // The "=" form holds only for options that take a value, so "--json=1" is an unknown option; a
    // repeated option keeps its last value.
    if (arg.rfind("--", 0) == 0 && equals != std::string::npos &&
        with_value.count(arg.substr(0, equals))) {
      options.values[arg.substr(0, equals)] = arg.substr(equals + 1);
    } else if (with_value.count(arg)) {
      if (i + 1 >= args.size()) throw UsageError{arg + " needs a value"};
      options.values[arg] = args[++i];
    } else if (flags.count(arg)) {
      options.flags.insert(arg);
    } else if (arg.size() > 1 && arg[0] == '-') {
      throw UsageError{"unknown option " + arg};
    } else {
      options.positional.push_back(arg);
    }
  }
  return options;
}

}  // namespace brevanto

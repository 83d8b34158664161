// `explain`: what a build error code or a kind of warning means, with an
// example and the fix; without an argument, the list of them all.
#include "authoring/explain.h"
#include "startup/startup.h"
#include "tool/commands.h"
#include "tool/options.h"

namespace brevanto {

int explain_command(const std::vector<std::string>& args, std::ostream& out, std::ostream&) {
  const Options options = parse_options(args, {}, {});
  if (options.positional.size() > 1) throw UsageError{"explain takes one code or rule"};
  if (options.positional.empty()) {
    for (const Explanation& e : explanations()) out << e.rule << ": " << e.title << '\n';
    return kExitOk;
  }
  const Explanation* e = find_explanation(options.positional[0]);
  if (e == nullptr) {
    throw UsageError{"no build error code or warning '" + options.positional[0] +
                     "' ('scenario-tool explain' lists them)"};
  }
  out << explain_text(*e);
  return kExitOk;
}

}  // namespace brevanto

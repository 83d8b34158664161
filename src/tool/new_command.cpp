// `new`: a small, commented, sound scenario to start from. It never replaces
// a file: an author's work is never lost to it.
#include <ostream>

#include "authoring/starter.h"
#include "model/build.h"
#include "platform/file_system.h"
#include "startup/startup.h"
#include "tool/commands.h"
#include "tool/options.h"
#include "tool/scenario_options.h"
#include "tool/source_writing.h"

namespace brevanto {

int new_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const Options options = parse_options(args, {"--dir", "--name", "--code"}, {});
  if (!options.positional.empty()) throw UsageError{"unexpected '" + options.positional[0] + "'"};
  // NAME and CODE follow the rules of every scenario, checked before anything is written.
  const ScenarioPaths paths = scenario_options(options).paths;
  const StarterSources sources = starter_scenario();
  return write_text_files({{paths.line_description, sources.line_description},
                           {paths.service_description, sources.service_description},
                           {paths.train_card, sources.train_card},
                           {paths.slowdown_order, sources.slowdown_order},
                           {paths.notes, sources.notes}},
                          /*keep_existing=*/true, out, err);
}

}  // namespace brevanto

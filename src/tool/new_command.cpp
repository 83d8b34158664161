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

namespace brevanto {

int new_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const Options options = parse_options(args, {"--dir", "--name", "--code"}, {});
  if (!options.positional.empty()) throw UsageError{"unexpected '" + options.positional[0] + "'"};
  // NAME and CODE follow the rules of every scenario, checked before anything is written.
  const ScenarioPaths paths = scenario_options(options).paths;
  const StarterSources sources = starter_scenario();
  auto fs = make_real_file_system();
  try {
    for (const std::string& path : {paths.line_description, paths.service_description}) {
      if (fs->exists(path)) {
        err << "scenario-tool: '" << path << "' exists; new never replaces a file\n";
        return kExitFileError;
      }
    }
    write_bytes(*fs, paths.line_description, sources.line_description);
    write_bytes(*fs, paths.service_description, sources.service_description);
    fs->commit();
  } catch (const FileError& e) {
    err << "scenario-tool: " << e.what() << '\n';
    return kExitFileError;
  }
  out << paths.line_description << '\n' << paths.service_description << '\n';
  return kExitOk;
}

}  // namespace brevanto

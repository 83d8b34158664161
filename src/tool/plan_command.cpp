#include <memory>

#include "model/build.h"
#include "startup/startup.h"
#include "tool/commands.h"
#include "tool/options.h"
#include "tool/plan.h"

namespace brevanto {
namespace {

constexpr int kExitNotCompiled = 2;  // a file is there but is not what its name says

// A compiled file that does not decode; the message names it.
struct NotCompiled {
  std::string message;
};

PlanInput read_compiled(FileSystem& fs, const ScenarioPaths& paths) {
  PlanInput in;
  std::optional<std::vector<TrackCell>> cells = decode_track_file(fs.read(paths.track_file));
  if (!cells || cells->empty()) throw NotCompiled{paths.track_file + ": not a track file"};
  std::optional<SlotTable> slots = decode_slot_file(fs.read(paths.slot_file));
  if (!slots) throw NotCompiled{paths.slot_file + ": not a slot file"};
  std::optional<GeometryFile> geometry = decode_geometry_file(fs.read(paths.geometry_file));
  if (!geometry) throw NotCompiled{paths.geometry_file + ": not a geometry file"};
  in.cells = std::move(*cells);
  in.slots = std::move(*slots);
  in.geometry = std::move(*geometry);
  return in;
}

}  // namespace

int plan_command(const std::vector<std::string>& args, std::ostream&, std::ostream& err) {
  const Options options = parse_options(args, {"--dir", "--name", "--code", "-o"}, {});
  if (!options.positional.empty()) throw UsageError{"unexpected '" + options.positional[0] + "'"};
  const std::string folder = options.value("--dir").value_or(".");
  const std::string name = options.required("--name");
  const std::string code = options.required("--code");
  const std::string output = options.required("-o");
  std::unique_ptr<FileSystem> fs = make_real_file_system();
  try {
    const PlanInput in = read_compiled(*fs, scenario_paths(folder, ScenarioIdentity{name, code}));
    write_bytes(*fs, output, plan_svg(in));
    fs->commit();
  } catch (const FileError& e) {
    err << "scenario-tool: " << e.what() << '\n';
    return kExitFileError;
  } catch (const NotCompiled& e) {
    err << "scenario-tool: " << e.message << '\n';
    return kExitNotCompiled;
  }
  return kExitOk;
}

}  // namespace brevanto

#include <cmath>
#include <memory>
#include <optional>

#include "model/build.h"
#include "plan/plan.h"
#include "startup/startup.h"
#include "tool/commands.h"
#include "tool/options.h"

namespace brevanto {
namespace {

constexpr int kExitNotCompiled = 2;  // a file is there but is not what its name says

// A compiled file that does not decode; the message names it.
struct NotCompiled {
  std::string message;
};

double track_end(const PlanInput& in) {
  return in.path.empty() ? static_cast<double>(in.cells.size()) * 50
                         : static_cast<double>(in.path.size() - 1);
}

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
  in.path = plan_path(*geometry);
  return in;
}

// A kilometre figure of --from or --to, in metres.
std::optional<double> kilometres(const Options& options, const std::string& name) {
  const std::optional<std::string> text = options.value(name);
  if (!text) return std::nullopt;
  size_t used = 0;
  double km = 0;
  try {
    km = std::stod(*text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != text->size() || !std::isfinite(km) || km < 0) {
    throw UsageError{name + " wants kilometres from the start of the line, not '" + *text + "'"};
  }
  return km * 1000;
}

}  // namespace

int plan_command(const std::vector<std::string>& args, std::ostream&, std::ostream& err) {
  const Options options =
      parse_options(args, {"--dir", "--name", "--code", "-o", "--from", "--to"}, {});
  if (!options.positional.empty()) throw UsageError{"unexpected '" + options.positional[0] + "'"};
  const std::string folder = options.value("--dir").value_or(".");
  const std::string name = options.required("--name");
  const std::string code = options.required("--code");
  const std::string output = options.required("-o");
  const PlanView view{kilometres(options, "--from"), kilometres(options, "--to")};
  if (view.from && view.to && *view.to <= *view.from) {
    throw UsageError{"--to must lie beyond --from"};
  }
  std::unique_ptr<FileSystem> fs = make_real_file_system();
  try {
    const PlanInput in = read_compiled(*fs, scenario_paths(folder, ScenarioIdentity{name, code}));
    if (!plan_range(in, view)) {
      err << "scenario-tool: nothing to draw: the track ends at " << track_end(in) / 1000
          << " km\n";
      return kExitUsage;
    }
    write_bytes(*fs, output, plan_svg(in, view));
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

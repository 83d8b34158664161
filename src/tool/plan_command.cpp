#include <cmath>
#include <memory>
#include <optional>

#include <sstream>

#include "authoring/report.h"
#include "finish/build.h"
#include "model/build.h"
#include "model/rounding.h"
#include "plan/plan.h"
#include "platform/file_checks.h"
#include "platform/memory_file_system.h"
#include "startup/folder_run.h"
#include "startup/startup.h"
#include "tool/commands.h"
#include "tool/options.h"
#include "tool/output_check.h"
#include "tool/scenario_options.h"

namespace brevanto {
namespace {

constexpr int kExitNotCompiled = 2;  // a file is there but is not what its name says

// A compiled file that does not decode; the message names it and says why.
struct NotCompiled {
  std::string message;
};

// When the scenario's two sources are in DIR, they are built in memory as
// `check` does: a rejection means the compiled files hold only what was read
// before it, and the picture says so. Nothing when they are accepted or not
// both there.
std::optional<PlanRejection> rejection_of_sources(const ScenarioOptions& scenario) {
  constexpr uint64_t kSourceLimit = uint64_t{64} << 20;
  const ScenarioPaths& paths = scenario.paths;
  std::unique_ptr<FileSystem> disk = make_real_file_system();
  MemoryFileSystem memory;
  SourceTexts sources;
  for (const std::string& path : {paths.line_description, paths.service_description}) {
    try {
      if (!disk->exists(path)) return std::nullopt;
      memory.files()[path] = disk->read_at_most(path, kSourceLimit);
    } catch (const FileError&) {
      return std::nullopt;  // the picture is of the compiled files; the sources only add to it
    }
    sources.push_back(SourceText{shown_path(path), memory.files()[path]});
    index_lines(sources.back());
  }
  Build b;
  b.identity = scenario.windows_1252;
  b.paths = paths;
  std::ostringstream out, err;
  Console console{out, err};
  try {
    memorizza_percorso(b, memory, console, 1);
  } catch (const ProgramEnd&) {
    return std::nullopt;  // an integrity failure writes no compiled file
  }
  const std::vector<Diagnostic> rejection = rejection_diagnostics(b, sources);
  if (rejection.empty()) return std::nullopt;
  const Location& at = rejection.front().location;
  PlanRejection r{at.file + (at.line > 0 ? ":" + std::to_string(at.line) : ""),
                  rejection.front().message, std::nullopt, std::nullopt};
  if (has_position(b.status.code)) r.from = b.status.position;
  if (b.status.occupied_cell >= 0) {
    r.conflict = static_cast<double>(object_metre(b.status.occupied_cell));
  }
  return r;
}

std::string read_whole(InputFile& in) {
  std::string bytes(static_cast<size_t>(in.size()), '\0');
  bytes.resize(in.read_at(0, bytes.data(), bytes.size()));
  return bytes;
}

std::vector<TrackCell> read_track_file(const std::string& path) {
  InputFile in(path);
  if (std::optional<std::string> problem = track_file_problem(in.size())) {
    throw NotCompiled{path + ": not a track file: " + *problem};
  }
  std::optional<std::vector<TrackCell>> cells = decode_track_file(read_whole(in));
  if (!cells) throw NotCompiled{path + ": not a track file: it changed while it was read"};
  if (std::optional<std::string> problem = track_cells_problem(*cells)) {
    throw NotCompiled{path + ": not a track file: " + *problem};
  }
  return std::move(*cells);
}

SlotTable read_slot_file(const std::string& path) {
  InputFile in(path);
  std::optional<SlotTable> slots;
  if (in.size() <= kMostSlotFileBytes) slots = decode_slot_file(read_whole(in));
  if (!slots)
    throw NotCompiled{path + ": not a slot file: the bytes do not make exactly 87 slot records"};
  return *slots;
}

std::vector<Point> read_geometry_file(const std::string& path) {
  InputFile in(path);
  const ReadAt read_at = [&in](uint64_t offset, char* data, size_t n) {
    return in.read_at(offset, data, n);
  };
  const auto layout = geometry_layout(in.size(), read_at);
  if (const std::string* problem = std::get_if<std::string>(&layout)) {
    throw NotCompiled{path + ": not a geometry file: " + *problem};
  }
  return plan_path(std::get<GeometryLayout>(layout), read_at);
}

// The output may not be one of the scenario's own files: the picture would
// replace what it was drawn from.
void refuse_own_file(const std::string& output, const ScenarioPaths& paths) {
  for (const std::string* own : {&paths.line_description, &paths.service_description,
                                 &paths.geometry_file, &paths.slot_file, &paths.track_file}) {
    if (same_file(output, *own)) {
      // Named as the user would, without the "./" of the working directory.
      const std::string shown = own->rfind("./", 0) == 0 ? own->substr(2) : *own;
      throw FileError("replace", output, "it is the scenario's own file " + shown);
    }
  }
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

double track_end(const PlanInput& in) {
  return in.path.empty() ? static_cast<double>(in.cells.size()) * 50
                         : static_cast<double>(in.path.size() - 1);
}

}  // namespace

int plan_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const Options options =
      parse_options(args, {"--dir", "--name", "--code", "-o", "--from", "--to"}, {});
  if (!options.positional.empty()) throw UsageError{"unexpected '" + options.positional[0] + "'"};
  const ScenarioOptions scenario = scenario_options(options);
  const std::string output = options.required("-o");
  if (output.empty()) throw UsageError{"-o is empty (use '-' for standard output)"};
  const PlanView view{kilometres(options, "--from"), kilometres(options, "--to")};
  if (view.from && view.to && *view.to <= *view.from) {
    throw UsageError{"--to must lie beyond --from"};
  }
  const ScenarioPaths& paths = scenario.paths;
  const OutputTo to = output_to(output);
  try {
    if (to == OutputTo::kFile) refuse_own_file(output, paths);
    PlanInput in;
    in.cells = read_track_file(paths.track_file);
    in.slots = read_slot_file(paths.slot_file);
    in.path = read_geometry_file(paths.geometry_file);
    in.rejection = rejection_of_sources(scenario);
    if (!plan_range(in, view)) {
      err << "scenario-tool: nothing to draw: the track ends at " << track_end(in) / 1000
          << " km\n";
      return kExitUsage;
    }
    const std::string svg = plan_svg(in, view);
    if (std::ostream* stream = output_stream(to, out, err)) {
      *stream << svg;
      check_written(*stream, stream_name(to));
    } else {
      return run_alone("scenario-tool", {output}, err, [&](FileSystem& fs) {
        write_bytes(fs, output, svg);
        fs.commit();
        return kExitOk;
      });
    }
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

// `build` and `check`: the same build, on the disk or wholly in memory.
#include <optional>

#include "finish/build.h"
#include "platform/cp1252.h"
#include "platform/memory_file_system.h"
#include "startup/startup.h"
#include "tool/commands.h"
#include "tool/diagnostics.h"
#include "tool/options.h"

namespace brevanto {
namespace {

struct Request {
  Build build;
  int32_t flag = 1;
  bool werror = false;
};

Request parse_request(const std::vector<std::string>& args) {
  const Options options =
      parse_options(args, {"--dir", "--name", "--code"}, {"--no-geometry", "--werror"});
  if (!options.positional.empty()) throw UsageError{"unexpected '" + options.positional[0] + "'"};
  const std::string name = options.required("--name");
  const std::string code = options.required("--code");
  Request request;
  // The slots and identification codes see Windows-1252; file names stay as given.
  request.build.identity = {windows_1252(name, "NAME"), windows_1252(code, "CODE")};
  request.build.paths =
      scenario_paths(options.value("--dir").value_or("."), ScenarioIdentity{name, code});
  request.flag = options.has("--no-geometry") ? 0 : 1;
  request.werror = options.has("--werror");
  return request;
}

// Runs the build and reports its warnings and rejection; returns the exit status.
int compile(Request& request, FileSystem& fs, std::ostream& out, std::ostream& err) {
  Build& b = request.build;
  Console console{out, err};
  try {
    memorizza_percorso(b, fs, console, request.flag);
  } catch (const FileError& e) {
    err << "scenario-tool: " << e.what() << '\n';
    return kExitFileError;
  } catch (const ProgramEnd& end) {
    return end.exit_status;
  }
  for (const Diagnostic& warning : b.warnings) err << format_warning(warning, b.paths) << '\n';
  if (b.status.code != 0) {
    err << format_rejection(b.status, b.paths) << '\n';
    return kExitRejected;
  }
  if (request.werror && !b.warnings.empty()) {
    err << "scenario-tool: " << b.warnings.size() << " warning(s) treated as errors\n";
    return kExitRejected;
  }
  out << "ok\n";
  return kExitOk;
}

}  // namespace

int build_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Request request = parse_request(args);
  auto fs = make_real_file_system();
  return compile(request, *fs, out, err);
}

int check_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Request request = parse_request(args);
  // The sources are copied into memory, so nothing on the disk is written or deleted.
  MemoryFileSystem memory;
  try {
    auto disk = make_real_file_system();
    for (const std::string& path :
         {request.build.paths.line_description, request.build.paths.service_description}) {
      if (disk->exists(path)) memory.files()[path] = disk->read(path);
    }
  } catch (const FileError& e) {
    err << "scenario-tool: " << e.what() << '\n';
    return kExitFileError;
  }
  return compile(request, memory, out, err);
}

}  // namespace brevanto

// `build` and `check`: the same build, on the disk or wholly in memory. Both
// read the text sources whole before the build starts and never change them
// (unless `build --delete-sources` asks for the installer's behaviour).
#include <map>
#include <optional>
#include <set>

#include "finish/build.h"
#include "platform/memory_file_system.h"
#include "startup/folder_run.h"
#include "startup/startup.h"
#include "tool/commands.h"
#include "tool/diagnostics.h"
#include "tool/options.h"
#include "tool/scenario_options.h"

namespace brevanto {
namespace {

// Far above any scenario the format allows (under 1 MiB), far below what
// would strain the memory.
constexpr uint64_t kSourceLimit = uint64_t{64} << 20;

struct Request {
  Build build;
  std::string folder;
  int32_t flag = 1;
  bool werror = false;
  bool delete_sources = false;
};

Request parse_request(const std::vector<std::string>& args, bool building) {
  std::set<std::string> flags = {"--no-geometry", "--werror"};
  if (building) flags.insert("--delete-sources");
  const Options options = parse_options(args, {"--dir", "--name", "--code"}, flags);
  if (!options.positional.empty()) throw UsageError{"unexpected '" + options.positional[0] + "'"};
  const ScenarioOptions scenario = scenario_options(options);
  Request request;
  // The slots and identification codes see Windows-1252; file names stay as given.
  request.build.identity = scenario.windows_1252;
  request.build.paths = scenario.paths;
  request.folder = scenario.folder;
  request.flag = options.has("--no-geometry") ? 0 : 1;
  request.werror = options.has("--werror");
  request.delete_sources = options.has("--delete-sources");
  return request;
}

// The text sources that exist, read whole. A source that is there but cannot
// be read (no permission, not a regular file, too large) is a FileError.
std::map<std::string, std::string> read_sources(FileSystem& disk, const ScenarioPaths& paths) {
  std::map<std::string, std::string> copies;
  for (const std::string& path : {paths.line_description, paths.service_description}) {
    if (disk.exists(path)) copies[path] = disk.read_at_most(path, kSourceLimit);
  }
  return copies;
}

// The disk as the build sees it: the text sources are the copies read before
// it began, so nothing the build does (or fails to do) can lose them.
// Deleting a source drops its copy, and with --delete-sources the file too,
// at the moment the installer deletes it.
class KeptSources : public FileSystem {
 public:
  KeptSources(FileSystem& disk, const ScenarioPaths& paths, bool delete_sources)
      : disk_(disk),
        sources_{paths.line_description, paths.service_description},
        copies_(read_sources(disk, paths)),
        delete_sources_(delete_sources) {}

  bool exists(const std::string& path) override {
    return is_source(path) ? copies_.count(path) != 0 : disk_.exists(path);
  }
  std::string read(const std::string& path) override {
    if (!is_source(path)) return disk_.read(path);
    auto it = copies_.find(path);
    if (it == copies_.end()) throw FileError("read", path, "No such file or directory");
    return it->second;
  }
  void write(const std::string& path, const std::function<void(OutputFile&)>& fill) override {
    disk_.write(path, fill);
  }
  void remove(const std::string& path) override {
    if (!is_source(path)) return disk_.remove(path);
    copies_.erase(path);
    if (delete_sources_) disk_.remove(path);
  }
  void commit() override { disk_.commit(); }

 private:
  bool is_source(const std::string& path) const { return sources_.count(path) != 0; }
  FileSystem& disk_;
  std::set<std::string> sources_;
  std::map<std::string, std::string> copies_;
  bool delete_sources_;
};

// The kept warnings, each kind that reached the limit followed by how many
// more of it there were.
void print_warnings(const Build& b, std::ostream& err) {
  std::map<std::string, int64_t> printed;
  for (const Diagnostic& warning : b.warnings) {
    err << format_warning(warning, b.paths) << '\n';
    const std::string kind = warning_kind(warning.message);
    if (++printed[kind] == kWarningsKept) {
      const int64_t more = b.warning_counts.at(kind) - kWarningsKept;
      if (more > 0) err << more << " more warnings like this\n";
    }
  }
}

int64_t warning_total(const Build& b) {
  int64_t total = 0;
  for (const auto& [kind, count] : b.warning_counts) total += count;
  return total;
}

int file_error(const FileError& e, std::ostream& err) {
  err << "scenario-tool: " << e.what() << '\n';
  return kExitFileError;
}

// Runs the build and reports its warnings and rejection; returns the exit status.
int compile(Request& request, FileSystem& fs, std::ostream& out, std::ostream& err) {
  Build& b = request.build;
  Console console{out, err};
  try {
    int status = kExitOk;
    try {
      memorizza_percorso(b, fs, console, request.flag);
    } catch (const ProgramEnd& end) {
      status = end.exit_status;
    }
    // The outcome is told only once the files are in place.
    fs.commit();
    if (status != kExitOk) return status;
  } catch (const FileError& e) {
    return file_error(e, err);
  }
  print_warnings(b, err);
  if (b.status.code != 0) {
    err << format_rejection(b.status, b.paths) << '\n';
    return kExitRejected;
  }
  if (request.werror && !b.warnings.empty()) {
    err << "scenario-tool: " << warning_total(b) << " warning(s) treated as errors\n";
    return kExitRejected;
  }
  out << "ok\n";
  return kExitOk;
}

}  // namespace

int build_command_on(FileSystem& disk, const std::vector<std::string>& args, std::ostream& out,
                     std::ostream& err) {
  Request request = parse_request(args, true);
  std::optional<KeptSources> fs;
  try {
    fs.emplace(disk, request.build.paths, request.delete_sources);
  } catch (const FileError& e) {
    return file_error(e, err);
  }
  return compile(request, *fs, out, err);
}

int build_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const Request request = parse_request(args, true);
  return run_alone("scenario-tool", request.folder, request.build.paths, err,
                   [&](FileSystem& disk) { return build_command_on(disk, args, out, err); });
}

int check_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Request request = parse_request(args, false);
  // The sources are copied into memory, so nothing on the disk is written or deleted.
  MemoryFileSystem memory;
  try {
    auto disk = make_real_file_system();
    memory.files() = read_sources(*disk, request.build.paths);
  } catch (const FileError& e) {
    return file_error(e, err);
  }
  return compile(request, memory, out, err);
}

}  // namespace brevanto

// `build` and `check`: the same build, on the disk or wholly in memory. Both
// read the text sources whole before the build starts and never change them
// (unless `build --delete-sources` asks for the installer's behaviour).
#include <algorithm>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <set>

#include "authoring/render_json.h"
#include "authoring/render_text.h"
#include "authoring/report.h"
#include "finish/build.h"
#include "platform/file_checks.h"
#include "platform/folder_listing.h"
#include "platform/memory_file_system.h"
#include "platform/paths.h"
#include "startup/folder_run.h"
#include "startup/startup.h"
#include "tool/commands.h"
#include "tool/missing_source.h"
#include "tool/options.h"
#include "tool/scenario_options.h"

namespace brevanto {
namespace {

constexpr uint64_t kSourceLimit = kTextSourceLimit;

enum class Format { kText, kJson, kSarif };

struct Request {
  Build build;
  std::string folder;
  int32_t flag = 1;
  bool werror = false;
  bool delete_sources = false;
  Format format = Format::kText;
  bool say_ok = true;  // 'ok' on standard output when the sources are accepted
};

Format parse_format(const std::optional<std::string>& value) {
  if (!value || *value == "text") return Format::kText;
  if (*value == "json") return Format::kJson;
  if (*value == "sarif") return Format::kSarif;
  throw UsageError{"--diagnostics-format takes text, json or sarif, not '" + *value + "'"};
}

Request parse_request(const std::vector<std::string>& args, bool building) {
  std::set<std::string> flags = {"--no-geometry", "--werror"};
  if (building) flags.insert("--delete-sources");
  const Options options =
      parse_options(args, {"--dir", "--name", "--code", "--diagnostics-format"}, flags);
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
  request.format = parse_format(options.value("--diagnostics-format"));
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

// The same bytes under the names diagnostics give them, for the source lines
// under the diagnostics and the walk for warnings.
SourceTexts source_texts(const std::map<std::string, std::string>& copies) {
  SourceTexts sources;
  for (const auto& [path, bytes] : copies) {
    sources.push_back(SourceText{shown_path(path), bytes});
    index_lines(sources.back());
  }
  return sources;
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

  const std::map<std::string, std::string>& copies() const { return copies_; }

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

int file_error(const FileError& e, std::ostream& err) {
  err << "scenario-tool: " << e.what() << '\n';
  return kExitFileError;
}

std::string name_in(const std::string& path) {
  const size_t separator = last_separator(path);
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

// A text source that is not there cannot be read: rather than the build's
// code 101 or 25, say which file is expected and which files beside it look
// like it. Nothing when both are there.
std::optional<int> missing_source(const Request& request,
                                  const std::map<std::string, std::string>& copies,
                                  std::ostream& err) {
  const ScenarioPaths& p = request.build.paths;
  const std::vector<std::string> others = {
      name_in(p.line_description), name_in(p.service_description),
      name_in(p.geometry_file),    name_in(p.slot_file),
      name_in(p.track_file),       name_in(p.train_card),
      name_in(p.slowdown_order),   name_in(p.notes)};
  const std::pair<const std::string*, const char*> sources[] = {
      {&p.line_description, "the line description"},
      {&p.service_description, "the service description"}};
  for (const auto& [path, what] : sources) {
    if (copies.count(*path) != 0) continue;
    const bool line = path == &p.line_description;
    const std::vector<std::string> similar = similar_names(
        name_in(*path), line ? "_linea.txt" : "-.txt", file_names_in(request.folder), others);
    err << "scenario-tool: "
        << missing_source_message(what, shown_path(*path),
                                  line ? "NAME_linea.txt" : "NAME_CODE-.txt", similar)
        << '\n';
    return kExitFileError;
  }
  return std::nullopt;
}

// Says the diagnostics: text on standard error, each kind cut short after
// kWarningsKept with a line saying how many more there were; JSON and SARIF
// as one document on standard output.
void report(const Request& request, const std::vector<Diagnostic>& diagnostics,
            const SourceTexts& sources, std::ostream& out, std::ostream& err) {
  switch (request.format) {
    case Format::kText:
      for (const Diagnostic& d : diagnostics) {
        err << render_text(d, sources);
        if (d.more_like_this > 0) err << d.more_like_this << " more warnings like this\n";
      }
      break;
    case Format::kJson:
      out << render_json(diagnostics);
      break;
    case Format::kSarif:
      out << render_sarif(diagnostics);
      break;
  }
}

int64_t warning_total(const std::vector<Diagnostic>& diagnostics) {
  int64_t total = 0;
  for (const Diagnostic& d : diagnostics) {
    if (d.severity == Severity::kWarning) total += 1 + d.more_like_this;
  }
  return total;
}

// Sources this large are walked for warnings on a second thread while the
// build runs; for smaller ones a thread costs more than it saves.
constexpr size_t kLintAlongside = 64 * 1024;

std::future<std::vector<Diagnostic>> start_lint(const Request& request,
                                                const SourceTexts& sources) {
  size_t bytes = 0;
  for (const SourceText& source : sources) bytes += source.bytes.size();
  const auto policy = bytes >= kLintAlongside ? std::launch::async : std::launch::deferred;
  return std::async(policy, [&request, &sources] {
    return lint_scenario(request.build.paths, request.flag != 0, sources);
  });
}

// Runs the build on the disk (with its writing step) or in memory (without):
// returns the integrity failure when `errore` ended it; throws FileError when
// the disk failed.
using RunBuild = std::function<std::optional<ProgramEnd>(Build&, Console&)>;

RunBuild on_disk(FileSystem& fs, int32_t flag) {
  return [&fs, flag](Build& b, Console& console) {
    std::optional<ProgramEnd> integrity_failure;
    try {
      memorizza_percorso(b, fs, console, flag);
    } catch (const ProgramEnd& end) {
      integrity_failure = end;
    }
    // The outcome is told only once the files are in place.
    fs.commit();
    return integrity_failure;
  };
}

RunBuild in_memory(const std::map<std::string, std::string>& copies, int32_t flag) {
  return [&copies, flag](Build& b, Console& console) {
    SourcePair sources;
    if (auto it = copies.find(b.paths.line_description); it != copies.end()) {
      sources.line_description = it->second;
    }
    if (auto it = copies.find(b.paths.service_description); it != copies.end()) {
      sources.service_description = it->second;
    }
    return build_in_memory(b, sources, console, flag).integrity_failure;
  };
}

// Runs the build and reports its warnings and rejection; returns the exit status.
int compile(Request& request, const RunBuild& run, const SourceTexts& sources, std::ostream& out,
            std::ostream& err) {
  Build& b = request.build;
  Console console{out, err};
  std::future<std::vector<Diagnostic>> lint = start_lint(request, sources);
  std::optional<ProgramEnd> integrity_failure;
  try {
    integrity_failure = run(b, console);
  } catch (const FileError& e) {
    return file_error(e, err);
  }
  if (integrity_failure) {
    // The system's own message is out; say which entry filled the reserved field.
    const std::string& number = integrity_failure->number;
    std::vector<Diagnostic> diagnostics = check_diagnostics(b, sources, lint.get());
    diagnostics.push_back(integrity_diagnostic(b, number));
    report(request, diagnostics, sources, out, err);
    return integrity_failure->exit_status;
  }
  const std::vector<Diagnostic> diagnostics = check_diagnostics(b, sources, lint.get());
  report(request, diagnostics, sources, out, err);
  // Besides a rejection, a source the build accepts but reads nothing of
  // (no "[generale]", UTF-16) is an error of the tool's own.
  const bool error = std::any_of(diagnostics.begin(), diagnostics.end(), [](const Diagnostic& d) {
    return d.severity == Severity::kError;
  });
  if (b.status.code != kNoRejection || error) return kExitRejected;
  const int64_t warnings = warning_total(diagnostics);
  if (request.werror && warnings > 0) {
    err << "scenario-tool: " << warnings << " warning(s) treated as errors\n";
    return kExitRejected;
  }
  if (request.format == Format::kText && request.say_ok) out << "ok\n";
  return kExitOk;
}

}  // namespace

int build_command_on(FileSystem& disk, const std::vector<std::string>& args, std::ostream& out,
                     std::ostream& err) {
  Request request = parse_request(args, true);
  std::optional<KeptSources> fs;
  SourceTexts sources;
  try {
    fs.emplace(disk, request.build.paths, request.delete_sources);
    sources = source_texts(fs->copies());
  } catch (const FileError& e) {
    return file_error(e, err);
  }
  if (std::optional<int> missing = missing_source(request, fs->copies(), err)) return *missing;
  return compile(request, on_disk(*fs, request.flag), sources, out, err);
}

int build_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const Request request = parse_request(args, true);
  return run_alone("scenario-tool", request.folder, request.build.paths, err,
                   [&](FileSystem& disk) { return build_command_on(disk, args, out, err); });
}

int check_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Request request = parse_request(args, false);
  // The sources are copied into memory, so nothing on the disk is written or deleted.
  std::map<std::string, std::string> copies;
  try {
    auto disk = make_real_file_system();
    copies = read_sources(*disk, request.build.paths);
  } catch (const FileError& e) {
    return file_error(e, err);
  }
  if (std::optional<int> missing = missing_source(request, copies, err)) return *missing;
  const SourceTexts sources = source_texts(copies);
  return compile(request, in_memory(copies, request.flag), sources, out, err);
}

int check_scenario_sources(Build& b, MemoryFileSystem& memory, bool werror, std::ostream& out,
                           std::ostream& err) {
  Request request;
  request.build = std::move(b);
  request.werror = werror;
  request.say_ok = false;
  std::map<std::string, std::string> copies;
  for (const std::string& path :
       {request.build.paths.line_description, request.build.paths.service_description}) {
    if (memory.exists(path)) copies[path] = memory.read(path);
  }
  const SourceTexts sources = source_texts(copies);
  return compile(request, in_memory(copies, request.flag), sources, out, err);
}

}  // namespace brevanto

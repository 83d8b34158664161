// `build` and `check`: the same build, on the disk or wholly in memory.
#include <algorithm>
#include <optional>

#include "authoring/render_json.h"
#include "authoring/render_text.h"
#include "authoring/report.h"
#include "finish/build.h"
#include "platform/cp1252.h"
#include "platform/memory_file_system.h"
#include "startup/startup.h"
#include "tool/commands.h"
#include "tool/options.h"

namespace brevanto {
namespace {

std::string windows_1252(const std::string& utf8, const std::string& what) {
  std::optional<std::string> bytes = utf8_to_cp1252(utf8);
  if (!bytes) throw UsageError{what + " '" + utf8 + "' cannot be written in Windows-1252"};
  return *bytes;
}

enum class Format { kText, kJson, kSarif };

struct Request {
  Build build;
  int32_t flag = 1;
  bool werror = false;
  Format format = Format::kText;
};

Format parse_format(const std::optional<std::string>& value) {
  if (!value || *value == "text") return Format::kText;
  if (*value == "json") return Format::kJson;
  if (*value == "sarif") return Format::kSarif;
  throw UsageError{"--diagnostics-format takes text, json or sarif, not '" + *value + "'"};
}

Request parse_request(const std::vector<std::string>& args) {
  const Options options = parse_options(args, {"--dir", "--name", "--code", "--diagnostics-format"},
                                        {"--no-geometry", "--werror"});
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
  request.format = parse_format(options.value("--diagnostics-format"));
  return request;
}

// The text sources as they stand before the build reads (and deletes) them,
// for the source lines under the diagnostics.
SourceTexts read_sources(const ScenarioPaths& paths, FileSystem& fs) {
  SourceTexts sources;
  for (const std::string& path : {paths.line_description, paths.service_description}) {
    if (fs.exists(path)) sources.push_back(SourceText{shown_path(path), fs.read(path)});
  }
  return sources;
}

// Says the diagnostics: text on standard error, JSON and SARIF as one
// document on standard output.
void report(const Request& request, const std::vector<Diagnostic>& diagnostics,
            const SourceTexts& sources, std::ostream& out, std::ostream& err) {
  switch (request.format) {
    case Format::kText:
      for (const Diagnostic& d : diagnostics) err << render_text(d, sources);
      break;
    case Format::kJson:
      out << render_json(diagnostics);
      break;
    case Format::kSarif:
      out << render_sarif(diagnostics);
      break;
  }
}

// Runs the build and reports its warnings and rejection; returns the exit status.
int compile(Request& request, FileSystem& fs, std::ostream& out, std::ostream& err) {
  Build& b = request.build;
  Console console{out, err};
  SourceTexts sources;
  try {
    sources = read_sources(b.paths, fs);
    memorizza_percorso(b, fs, console, request.flag);
  } catch (const FileError& e) {
    err << "scenario-tool: " << e.what() << '\n';
    return kExitFileError;
  } catch (const ProgramEnd& end) {
    // The system's own message is out; say which entry filled the reserved field.
    const std::string number = end.message.substr(end.message.find_last_of(' ') + 1);
    std::vector<Diagnostic> diagnostics = check_diagnostics(b, sources);
    diagnostics.push_back(integrity_diagnostic(b, number));
    report(request, diagnostics, sources, out, err);
    return end.exit_status;
  }
  const std::vector<Diagnostic> diagnostics = check_diagnostics(b, sources);
  report(request, diagnostics, sources, out, err);
  if (b.status.code != 0) return kExitRejected;
  const auto warnings =
      std::count_if(diagnostics.begin(), diagnostics.end(),
                    [](const Diagnostic& d) { return d.severity == Severity::kWarning; });
  if (request.werror && warnings > 0) {
    err << "scenario-tool: " << warnings << " warning(s) treated as errors\n";
    return kExitRejected;
  }
  if (request.format == Format::kText) out << "ok\n";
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

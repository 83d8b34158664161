// `package`: a stock installer with an author's scenario appended, checked
// first as `check` checks it. The scenario comes from the author's own folder
// (--name, --code, --dir) or from a folder of a package's six UTF-8 files.
#include <array>

#include "finish/build.h"
#include "package/package_reader.h"
#include "platform/file_checks.h"
#include "platform/memory_file_system.h"
#include "sources/text_writer.h"
#include "startup/folder_run.h"
#include "startup/startup.h"
#include "tool/authoring_folder.h"
#include "tool/commands.h"
#include "tool/options.h"
#include "tool/output_check.h"
#include "tool/scenario_options.h"

namespace brevanto {
namespace {

struct PackageRequest {
  std::string folder;                        // DIR, or SCENARIO_DIR
  std::optional<ScenarioOptions> authoring;  // --name and --code: the author's own folder
  std::string output;
  std::string installer;
  bool werror = false;
};

// The installer that stands beside scenario-tool, of the same platform.
std::string installer_beside_tool() {
  const std::string tool = executable_path();
  const bool windows = tool.size() > 4 && tool.compare(tool.size() - 4, 4, ".exe") == 0;
  return executable_folder() + "/brevanto" + (windows ? ".exe" : "");
}

PackageRequest parse_request(const std::vector<std::string>& args) {
  const Options options =
      parse_options(args, {"-o", "--installer", "--dir", "--name", "--code"}, {"--werror"});
  PackageRequest request;
  if (options.value("--name") || options.value("--code") || options.value("--dir")) {
    if (!options.positional.empty()) {
      throw UsageError{
          "package takes --name and --code (the folder of new, check and build) or "
          "one SCENARIO_DIR, not both"};
    }
    request.authoring = scenario_options(options);
    request.folder = request.authoring->folder;
  } else if (options.positional.size() == 1) {
    request.folder = options.positional[0];
  } else {
    throw UsageError{"package needs --name and --code (with --dir), or one SCENARIO_DIR"};
  }
  request.output = options.required("-o");
  request.werror = options.has("--werror");
  const std::optional<std::string> installer = options.value("--installer");
  request.installer = installer ? *installer : installer_beside_tool();
  return request;
}

// The file a text of the folder came from, by the text's name in a package.
std::string file_of(const FolderReading& reading, std::string_view file_name) {
  for (size_t i = 0; i < kScenarioTextKinds.size(); ++i) {
    if (kScenarioTextKinds[i].file_name == file_name) return reading.files[i];
  }
  return std::string(file_name);
}

// What keeps the texts from being installed as they stand, as a diagnostic.
std::optional<std::string> text_diagnostic(const FolderReading& reading) {
  const ScenarioTexts texts = reading.views();
  if (std::optional<TextFault> fault = first_text_fault(texts)) {
    std::string where = file_of(reading, fault->file_name);
    if (fault->line != 0) where += ":" + std::to_string(fault->line);
    return where + ": error: " + fault->what;
  }
  if (std::optional<std::string> broken = package_identity_problem(identity_of(texts))) {
    const std::string& identity = reading.files[0];
    return (identity.empty() ? "scenario-tool: NAME and CODE" : identity + ": error") + ": " +
           *broken;
  }
  return std::nullopt;
}

// Builds the scenario in memory as the installer would and reports as
// `check` does, naming the folder's files; true when it may be packaged.
bool check_scenario(const FolderReading& reading, const PackageRequest& request, std::ostream& out,
                    std::ostream& err) {
  const ScenarioTexts texts = reading.views();
  MemoryFileSystem memory;
  Build b;
  b.identity = identity_of(texts);
  b.paths = scenario_paths(request.folder, b.identity);
  b.paths.line_description = reading.files[1];
  b.paths.service_description = reading.files[2];
  dati_linea(memory, b.paths, texts);
  dati_treno(memory, b.paths, texts);
  return check_scenario_sources(b, memory, request.werror, out, err) == kExitOk;
}

// The package never replaces one of the files it is made of.
void refuse_own_file(const PackageRequest& request, const FolderReading& reading) {
  for (const std::string& own : reading.files) {
    if (!own.empty() && same_file(request.output, own)) {
      throw FileError("replace", request.output, "it is the scenario's own file " + own);
    }
  }
  if (same_file(request.output, request.installer)) {
    throw FileError("replace", request.output, "it is the stock installer " + request.installer);
  }
}

// The stock installer's own image, and where its mark lies.
struct StockImage {
  std::string image;
  size_t mark_at = 0;
};

// The sentence for an executable that is no installer of this project.
std::nullopt_t refuse_foreign(const std::string& installer, const std::string& why,
                              std::ostream& err) {
  err << "scenario-tool: " << installer << " is not an installer of this project"
      << (why.empty() ? "" : " (" + why + ")")
      << ": STOCK must be the brevanto (brevanto.exe for Windows) that comes with scenario-tool, "
         "or a package made with it\n";
  return std::nullopt;
}

// The stock installer's own image with its mark emptied: a package given as
// the installer has its scenario replaced. Nothing, with a message, when it
// is no installer to package with.
std::optional<StockImage> stock_image(FileSystem& fs, const std::string& installer,
                                      std::ostream& err) {
  // Far larger than any installer: a file this large is no installer at all.
  constexpr uint64_t kMaxInstaller = uint64_t{256} << 20;
  const std::string bytes = fs.read_at_most(installer, kMaxInstaller);
  const ReadPart read = [&](uint64_t offset, uint64_t length) {
    return offset >= bytes.size() ? std::string() : bytes.substr(offset, length);
  };
  const ImageEnd image = executable_image_end(bytes.size(), read);
  if (!image.fault.empty()) return refuse_foreign(installer, image.fault, err);
  const std::string_view own = std::string_view(bytes).substr(0, image.end);
  const std::optional<size_t> mark_at = find_mark(own, image.loaded);
  if (!mark_at) return refuse_foreign(installer, "", err);
  const std::optional<PackageMark> mark = decode_mark(own.substr(*mark_at, kMarkSize));
  if (!mark) return refuse_foreign(installer, "its package mark is unreadable", err);
  const PackageReading stock = read_package(bytes.size(), read, *mark);
  if (stock.kind == PackageReading::Kind::kDamaged) {
    err << "scenario-tool: " << installer << " is no installer to package with (" << stock.damage
        << ")\n";
    return std::nullopt;
  }
  // A signature would no longer fit the bytes once a scenario is appended.
  if (stock.is_signed) {
    err << "scenario-tool: " << installer
        << " is signed; package with an unsigned installer, then sign the package\n";
    return std::nullopt;
  }
  StockImage result{bytes.substr(0, stock.image_end), *mark_at};
  result.image.replace(*mark_at, kMarkSize, encode_mark(PackageMark{}));
  return result;
}

}  // namespace

int package_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const PackageRequest request = parse_request(args);
  auto fs = make_real_file_system();
  try {
    const FolderReading reading =
        request.authoring
            ? read_authoring_folder(*fs, request.authoring->paths, request.authoring->names)
            : read_package_folder(*fs, request.folder);
    if (!reading.problem.empty()) {
      err << reading.problem << '\n';
      return reading.status;
    }
    if (std::optional<std::string> diagnostic = text_diagnostic(reading)) {
      err << *diagnostic << '\n';
      return kExitRejected;
    }
    if (!check_scenario(reading, request, out, err)) return kExitRejected;
    const ScenarioTexts texts = reading.views();
    std::optional<StockImage> stock = stock_image(*fs, request.installer, err);
    if (!stock) return kExitRejected;
    const std::string tail = encode_package_tail(texts);
    stock->image.replace(stock->mark_at, kMarkSize, encode_mark(mark_of_tail(tail)));
    const OutputTo to = output_to(request.output);
    if (std::ostream* stream = output_stream(to, out, err)) {
      // The package is the output: no "ok" follows it.
      *stream << stock->image << tail;
      check_written(*stream, stream_name(to));
      return kExitOk;
    }
    refuse_own_file(request, reading);
    const int status = run_alone("scenario-tool", {request.output}, err, [&](FileSystem& disk) {
      disk.write(request.output, [&](OutputFile& file) {
        file.write(stock->image);
        file.write(tail);
      });
      disk.commit();
      mark_executable(request.output);
      return kExitOk;
    });
    if (status != kExitOk) return status;
  } catch (const FileError& e) {
    err << "scenario-tool: " << e.what() << '\n';
    return kExitFileError;
  }
  out << "ok\n";
  return kExitOk;
}

}  // namespace brevanto

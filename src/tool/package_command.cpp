// `package`: a stock installer with an author's scenario appended, checked
// first as `check` checks it.
#include <array>

#include "finish/build.h"
#include "package/package_reader.h"
#include "platform/file_checks.h"
#include "platform/memory_file_system.h"
#include "sources/text_writer.h"
#include "startup/startup.h"
#include "tool/commands.h"
#include "tool/options.h"
#include "tool/output_check.h"

namespace brevanto {
namespace {

struct PackageRequest {
  std::string folder;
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
  const Options options = parse_options(args, {"-o", "--installer"}, {"--werror"});
  if (options.positional.size() != 1) throw UsageError{"package needs one SCENARIO_DIR"};
  PackageRequest request;
  request.folder = options.positional[0];
  request.output = options.required("-o");
  request.werror = options.has("--werror");
  const std::optional<std::string> installer = options.value("--installer");
  request.installer = installer ? *installer : installer_beside_tool();
  return request;
}

// A text as an author's editor may save it: a byte order mark dropped and
// CR LF line ends turned into the LF of the form an installer carries.
std::string carried_form(std::string bytes) {
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
  std::string text;
  text.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    text += bytes[i];
  }
  return text;
}

using FolderTexts = std::array<std::string, kScenarioTextKinds.size()>;

// The six texts of the scenario folder; throws FileError.
FolderTexts read_folder(FileSystem& fs, const std::string& folder) {
  FolderTexts texts;
  for (size_t i = 0; i < texts.size(); ++i) {
    const std::string path = folder + "/" + std::string(kScenarioTextKinds[i].file_name);
    texts[i] = carried_form(fs.read_at_most(path, kMaxPackageText));
  }
  return texts;
}

ScenarioTexts views_of(const FolderTexts& folder_texts) {
  ScenarioTexts texts;
  for (size_t i = 0; i < folder_texts.size(); ++i) {
    texts.*kScenarioTextKinds[i].text = folder_texts[i];
  }
  return texts;
}

// What keeps the texts from being installed as they stand, as a diagnostic.
std::optional<std::string> text_diagnostic(const ScenarioTexts& texts, const std::string& folder) {
  if (std::optional<TextFault> fault = first_text_fault(texts)) {
    std::string where = folder + "/" + std::string(fault->file_name);
    if (fault->line != 0) where += ":" + std::to_string(fault->line);
    return where + ": error: " + fault->what;
  }
  if (std::optional<std::string> broken = package_identity_problem(identity_of(texts))) {
    return folder + "/identity.txt: error: " + *broken;
  }
  return std::nullopt;
}

// Builds the scenario in memory as the installer would and reports as
// `check` does, naming the folder's files; true when it may be packaged.
bool check_scenario(const ScenarioTexts& texts, const PackageRequest& request, std::ostream& out,
                    std::ostream& err) {
  MemoryFileSystem memory;
  Build b;
  b.identity = identity_of(texts);
  b.paths = scenario_paths(request.folder, b.identity);
  b.paths.line_description = request.folder + "/linea.txt";
  b.paths.service_description = request.folder + "/treno.txt";
  dati_linea(memory, b.paths, texts);
  dati_treno(memory, b.paths, texts);
  return check_scenario_sources(b, memory, request.werror, out, err) == kExitOk;
}

// The package never replaces one of the files it is made of.
void refuse_own_file(const PackageRequest& request) {
  for (const ScenarioTextKind& kind : kScenarioTextKinds) {
    const std::string own = request.folder + "/" + std::string(kind.file_name);
    if (same_file(request.output, own)) {
      throw FileError("replace", request.output, "it is the scenario's own file " + own);
    }
  }
  if (same_file(request.output, request.installer)) {
    throw FileError("replace", request.output, "it is the stock installer " + request.installer);
  }
}

// The stock installer's own image: a package given as the installer has its
// scenario replaced. Empty, with a message, when it is no installer to use.
std::string stock_image(FileSystem& fs, const std::string& installer, std::ostream& err) {
  // Far larger than any installer: a file this large is no installer at all.
  constexpr uint64_t kMaxInstaller = uint64_t{256} << 20;
  const std::string bytes = fs.read_at_most(installer, kMaxInstaller);
  const PackageReading stock = read_package(bytes.size(), [&](uint64_t offset, uint64_t length) {
    return offset >= bytes.size() ? std::string() : bytes.substr(offset, length);
  });
  if (stock.kind == PackageReading::Kind::kDamaged) {
    err << "scenario-tool: " << installer << " is no installer to package with (" << stock.damage
        << ")\n";
    return {};
  }
  // A signature would no longer fit the bytes once a scenario is appended.
  if (stock.is_signed) {
    err << "scenario-tool: " << installer
        << " is signed; package with an unsigned installer, then sign the package\n";
    return {};
  }
  return bytes.substr(0, stock.image_end);
}

}  // namespace

int package_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const PackageRequest request = parse_request(args);
  auto fs = make_real_file_system();
  try {
    const FolderTexts folder_texts = read_folder(*fs, request.folder);
    const ScenarioTexts texts = views_of(folder_texts);
    if (std::optional<std::string> diagnostic = text_diagnostic(texts, request.folder)) {
      err << *diagnostic << '\n';
      return kExitRejected;
    }
    if (!check_scenario(texts, request, out, err)) return kExitRejected;
    const std::string image = stock_image(*fs, request.installer, err);
    if (image.empty()) return kExitRejected;
    const std::string tail = encode_package_tail(texts);
    const OutputTo to = output_to(request.output);
    if (std::ostream* stream = output_stream(to, out, err)) {
      // The package is the output: no "ok" follows it.
      *stream << image << tail;
      check_written(*stream, stream_name(to));
      return kExitOk;
    }
    refuse_own_file(request);
    fs->write(request.output, [&](OutputFile& file) {
      file.write(image);
      file.write(tail);
    });
    fs->commit();
    mark_executable(request.output);
  } catch (const FileError& e) {
    err << "scenario-tool: " << e.what() << '\n';
    return kExitFileError;
  }
  out << "ok\n";
  return kExitOk;
}

}  // namespace brevanto

#include <optional>

#include "finish/build.h"
#include "platform/cp1252.h"
#include "startup/report.h"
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

}  // namespace

int build_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const Options options = parse_options(args, {"--dir", "--name", "--code"}, {"--no-geometry"});
  if (!options.positional.empty()) throw UsageError{"unexpected '" + options.positional[0] + "'"};
  const std::string folder = options.value("--dir").value_or(".");
  const std::string name = options.required("--name");
  const std::string code = options.required("--code");

  Build b;
  // The slots and identification codes see Windows-1252; file names stay as given.
  b.identity = {windows_1252(name, "NAME"), windows_1252(code, "CODE")};
  b.paths = scenario_paths(folder, ScenarioIdentity{name, code});
  Console console{out, err};
  auto fs = make_real_file_system();
  try {
    memorizza_percorso(b, *fs, console, options.has("--no-geometry") ? 0 : 1);
  } catch (const FileError& e) {
    err << "scenario-tool: " << e.what() << '\n';
    return kExitFileError;
  } catch (const ProgramEnd& end) {
    return end.exit_status;
  }
  if (b.status.code != 0) {
    err << describe_rejection(b.status) << '\n';
    return kExitRejected;
  }
  out << "ok\n";
  return kExitOk;
}

}  // namespace brevanto

#include "tool/tool.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "startup/startup.h"
#include "tool/commands.h"
#include "tool/help.h"
#include "tool/options.h"
#include "tool/output_check.h"

namespace brevanto {
namespace {

bool asks_for_help(const std::vector<std::string>& args) {
  return std::any_of(args.begin(), args.end(),
                     [](const std::string& a) { return a == "--help" || a == "-h"; });
}

// "help", "--help", "help COMMAND", "COMMAND --help" and "--version": the
// text on standard output, or nothing when the command line asks for none.
std::optional<std::string> help_asked(const std::string& command,
                                      const std::vector<std::string>& args) {
  if (command == "--version") return std::string(kToolVersion) + "\n";
  if (command == "help" || command == "--help" || command == "-h") {
    if (args.empty()) return full_help();
    if (std::optional<std::string> one = command_help(args.front())) return one;
    throw UsageError{"no command '" + args.front() + "' to show the help of"};
  }
  if (asks_for_help(args)) return command_help(command);
  return std::nullopt;
}

// The program itself failed (no memory, no thread): never 1, which is the
// integrity check's.
constexpr int kExitInternal = 70;

// Runs one command; its exit status.
int run_command(const std::string& command, const std::vector<std::string>& args, std::ostream& out,
                std::ostream& err) {
  try {
    if (std::optional<std::string> help = help_asked(command, args)) {
      out << *help;
      return kExitOk;
    }
    if (command == "build") return build_command(args, out, err);
    if (command == "check") return check_command(args, out, err);
    if (command == "dump") return dump_command(args, out, err);
    if (command == "plan") return plan_command(args, out, err);
    if (command == "generate") return generate_command(args, out, err);
    if (command == "package") return package_command(args, out, err);
    if (command == "serve") return serve_command(args, out, err);
    if (command == "explain") return explain_command(args, out, err);
    if (command == "new") return new_command(args, out, err);
    if (command == "lsp") return lsp_command(args, out, err);
    throw UsageError{"unknown command '" + command + "'"};
  } catch (const UsageError& e) {
    err << "scenario-tool: " << e.message << "\n(see 'scenario-tool --help')\n";
    return kExitUsage;
  } catch (const FileError& e) {
    err << "scenario-tool: " << e.what() << '\n';
    return kExitFileError;
  } catch (const std::exception& e) {
    // Whatever else ends a run early says so: exit status 1 is the
    // integrity check's alone.
    err << "scenario-tool: " << command << " stopped: " << e.what() << '\n';
    return kExitInternal;
  }
}

}  // namespace

int tool_main(int argc, char** argv, std::ostream& out, std::ostream& err) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    err << full_help();
    return kExitUsage;
  }
  const std::string command = args.front();
  args.erase(args.begin());
  const int status = run_command(command, args, out, err);
  // What a command printed is part of what it promised (an "ok", a JSON or
  // SARIF log a CI job keeps): a write to standard output that failed is a
  // file error, whatever the command made of it. The language server's
  // status is the editor's session's; a file error is reported once.
  if (command == "lsp" || status == kExitFileError) return status;
  try {
    check_written(out, "standard output");
  } catch (const FileError& e) {
    err << "scenario-tool: " << e.what() << '\n';
    return kExitFileError;
  }
  return status;
}

}  // namespace brevanto

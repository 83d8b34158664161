#include "tool/tool.h"

#include <string>
#include <vector>

#include "startup/startup.h"
#include "tool/commands.h"
#include "tool/options.h"

namespace brevanto {
namespace {

constexpr const char* kHelp =
    "usage: scenario-tool COMMAND [OPTIONS]\n"
    "\n"
    "Compiles a scenario's two text sources (NAME_linea.txt and NAME_CODE-.txt) into\n"
    "the files the simulator loads (NAME_linea.dat, NAME_CODE.sim, NAME_CODE.dat).\n"
    "\n"
    "commands:\n"
    "  build [--dir DIR] --name NAME --code CODE [--no-geometry]\n"
    "      Compile the text sources in DIR (default: the working directory), write\n"
    "      the compiled files there and delete the sources, as the installer does.\n"
    "      Prints 'ok', or one line 'build error CODE at POSITION m: MEANING'.\n"
    "      --no-geometry  do not build or write NAME_linea.dat\n"
    "  help, --help\n"
    "      Show this text.\n"
    "\n"
    "NAME and CODE are UTF-8; they must be writable in Windows-1252.\n"
    "\n"
    "exit status:\n"
    "  0   the build accepted both sources\n"
    "  1   an integrity check failed (' Errore n. 1250' or 1251); nothing compiled was written\n"
    "  2   the build rejected the scenario data; the compiled files are still written\n"
    "  3   the file system refused an operation; the message names it, the path and the reason\n"
    "  64  the command line is wrong\n";

}  // namespace

int tool_main(int argc, char** argv, std::ostream& out, std::ostream& err) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    err << kHelp;
    return kExitUsage;
  }
  const std::string command = args.front();
  args.erase(args.begin());
  try {
    if (command == "help" || command == "--help" || command == "-h") {
      out << kHelp;
      return kExitOk;
    }
    if (command == "build") return build_command(args, out, err);
    throw UsageError{"unknown command '" + command + "'"};
  } catch (const UsageError& e) {
    err << "scenario-tool: " << e.message << "\n(see 'scenario-tool --help')\n";
    return kExitUsage;
  }
}

}  // namespace brevanto

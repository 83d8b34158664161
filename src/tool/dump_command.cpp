// `scenario-tool dump FILE`: the wiring of the inspection of a compiled file.
#include "inspect/dump.h"
#include "platform/file_checks.h"
#include "platform/file_system.h"
#include "startup/startup.h"
#include "tool/commands.h"
#include "tool/options.h"
#include "tool/output_check.h"

namespace brevanto {

int dump_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Only --json and --all are known, so any other option is a UsageError; options may stand before
  // or after FILE.
  const Options options = parse_options(args, {}, {"--json", "--all"});
  if (options.positional.size() != 1) throw UsageError{"dump needs one FILE"};
  const std::string& path = options.positional[0];
  const DumpOptions dump{options.has("--json"), options.has("--all")};
  std::string problem;
  try {
    InputFile in(path);
    // Captures the open file by reference, so this reader is usable only while `in` lives, inside
    // this try block.
    const ReadAt read_at = [&in](uint64_t offset, char* data, size_t n) {
      return in.read_at(offset, data, n);
    };
    problem = dump_compiled(path, in.size(), read_at, dump, out);
    // Inside the try, so any FileError from the write check takes the same exit status as a
    // failure to open or read.
    check_written(out, "standard output");
  } catch (const FileError& e) {
    err << "scenario-tool: " << e.what() << '\n';
    return kExitFileError;
  }
  if (!problem.empty()) {
    err << "scenario-tool: " << path << ": " << problem << '\n';
    return kExitRejected;
  }
  return kExitOk;
}

}  // namespace brevanto

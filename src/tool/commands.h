#pragma once
// The subcommands of scenario-tool. Each takes the arguments after its name
// and returns the exit status; a bad command line throws UsageError.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "model/build.h"
#include "platform/file_system.h"

namespace brevanto {

class MemoryFileSystem;
struct EntrySpec;

// What `explain KEYWORD` prints for an entry, its example from the shipped
// scenario.
std::string explain_entry(const EntrySpec& entry);

// Runs the build of `b` (identity and paths set) on the two text sources that
// `memory` holds at its paths and reports as `check` does, in text; returns
// the exit status, without 'ok'.
int check_scenario_sources(Build& b, MemoryFileSystem& memory, bool werror, std::ostream& out,
                           std::ostream& err);

// `build` on a given disk (a memory one in tests).
int build_command_on(FileSystem& disk, const std::vector<std::string>& args, std::ostream& out,
                     std::ostream& err);
int build_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int check_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int dump_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int plan_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int package_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int new_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int explain_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int lsp_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int serve_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int generate_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace brevanto

/*
 * Runs scenario-tool inside the test's process: tool puts the program name in front of the given
 * words, calls tool_main with them and two string streams, and returns the exit status with
 * everything written to standard output and standard error.
 */
#pragma once
// Runs scenario-tool in the test's own process.
#include <sstream>
#include <string>
#include <vector>

#include "support/support.h"
#include "tool/tool.h"

namespace brevanto {

struct ToolRun {
  int status;
  std::string out, err;
};

inline ToolRun tool(std::vector<std::string> args) {
  args.insert(args.begin(), "scenario-tool");
  std::vector<char*> argv;
  // The pointers point into args, which outlives the call to tool_main.
  for (std::string& arg : args) argv.push_back(arg.data());
  std::ostringstream out, err;
  const int status = tool_main(static_cast<int>(argv.size()), argv.data(), out, err);
  return {status, out.str(), err.str()};
}

}  // namespace brevanto

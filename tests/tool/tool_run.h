#pragma once
// Runs scenario-tool in the test's own process, and gives tests a scratch
// folder that goes away with them.
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tool/tool.h"

namespace brevanto {

struct ToolRun {
  int status;
  std::string out, err;
};

inline ToolRun tool(std::vector<std::string> args) {
  args.insert(args.begin(), "scenario-tool");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  std::ostringstream out, err;
  const int status = tool_main(static_cast<int>(argv.size()), argv.data(), out, err);
  return {status, out.str(), err.str()};
}

class TempFolder {
 public:
  // A fresh folder of its own in the system's folder for temporary files.
  TempFolder() {
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (;;) {
      const std::filesystem::path candidate =
          std::filesystem::temp_directory_path() / ("brevanto-test-" + std::to_string(random()));
      if (std::filesystem::create_directory(candidate)) {
        path_ = candidate.string();
        return;
      }
    }
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace brevanto

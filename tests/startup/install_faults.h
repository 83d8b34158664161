#pragma once
// What the fault tests share: an install run in process and the files of a
// complete install, by file name, to compare what a failed run left against.
#include <map>
#include <sstream>
#include <string>

#include "platform/memory_file_system.h"
#include "sources/text_writer.h"
#include "startup/startup.h"

namespace brevanto::testing {

struct InstallRun {
  int status = -1;
  std::string out, err;
};

inline InstallRun install(FileSystem& fs, const std::string& folder) {
  std::ostringstream out, err;
  Console console{out, err};
  InstallRun run;
  run.status = run_installer(fs, console, folder);
  run.out = out.str();
  run.err = err.str();
  return run;
}

inline std::string name_of(const std::string& path) {
  return path.substr(path.find_last_of("/\\") + 1);
}

// Every file a complete install writes, the two text sources included, by name.
inline const std::map<std::string, std::string>& complete_install() {
  static const std::map<std::string, std::string> files = [] {
    MemoryFileSystem fs;
    install(fs, "/complete");
    const ScenarioPaths paths = scenario_paths("/complete", embedded_identity());
    dati_linea(fs, paths);
    dati_treno(fs, paths);
    std::map<std::string, std::string> by_name;
    for (const auto& [path, bytes] : fs.files()) by_name[name_of(path)] = bytes;
    return by_name;
  }();
  return files;
}

}  // namespace brevanto::testing

// The installer: installs the embedded scenario into the folder that holds it.
// Takes no command line and reads no configuration.
#include <iostream>

#include "platform/console.h"
#include "platform/file_system.h"
#include "sources/text_writer.h"
#include "startup/folder_run.h"
#include "startup/startup.h"

int main() {
  brevanto::Console console{std::cout, std::cerr};
  std::string folder;
  try {
    folder = brevanto::executable_folder();
  } catch (const brevanto::FileError& e) {
    std::cerr << e.what() << '\n';
    return brevanto::kExitFileError;
  }
  const brevanto::ScenarioPaths paths =
      brevanto::scenario_paths(folder, brevanto::embedded_identity());
  return brevanto::run_alone("brevanto", folder, paths, std::cerr, [&](brevanto::FileSystem& fs) {
    return brevanto::run_installer(fs, console, folder);
  });
}

// The installer: installs the scenario it carries (appended to its own
// executable, or else embedded) into the folder that holds it. Takes no
// command line and reads no configuration.
#include <iostream>

#include "platform/console.h"
#include "platform/file_system.h"
#include "sources/text_writer.h"
#include "startup/folder_run.h"
#include "startup/startup.h"

int main() {
  brevanto::Console console{std::cout, std::cerr};
  std::string executable, folder;
  try {
    executable = brevanto::executable_path();
    folder = brevanto::executable_folder();
  } catch (const brevanto::FileError& e) {
    std::cerr << e.what() << '\n';
    return brevanto::kExitFileError;
  }
  // Which scenario is known before the folder is touched: a damaged package
  // is refused with nothing written.
  const brevanto::OwnScenario own = brevanto::own_scenario(executable, console);
  if (own.refused) return *own.refused;
  const brevanto::ScenarioTexts texts = own.texts();
  const brevanto::ScenarioPaths paths =
      brevanto::scenario_paths(folder, brevanto::identity_of(texts));
  return brevanto::run_alone("brevanto", folder, paths, std::cerr, [&](brevanto::FileSystem& fs) {
    return brevanto::run_installer(fs, console, folder, texts);
  });
}

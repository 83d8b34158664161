// The installer: installs the scenario it carries (appended to its own
// executable, or else embedded) into the folder that holds it. Takes no
// command line and reads no configuration.
#include <iostream>

#include "platform/console.h"
#include "platform/file_system.h"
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
  auto fs = brevanto::make_real_file_system();
  return brevanto::start_installer(*fs, console, executable, folder);
}

// The installer: installs the embedded scenario into the folder that holds it.
// Takes no command line and reads no configuration.
#include <iostream>

#include "platform/console.h"
#include "platform/file_system.h"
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
  auto fs = brevanto::make_real_file_system();
  return brevanto::run_installer(*fs, console, folder);
}

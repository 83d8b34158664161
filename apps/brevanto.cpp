// The installer: installs the embedded scenario into the folder that holds it.
// Takes no command line and reads no configuration.
#include "platform/file_system.h"
#include "platform/installer_face.h"
#include "startup/folder_run.h"
#include "startup/startup.h"

int main() {
  brevanto::InstallerFace face;
  brevanto::Console& console = face.console();
  int status = brevanto::kExitOk;
  try {
    const std::string folder = brevanto::executable_folder();
    status = brevanto::run_alone(
        "brevanto", folder, brevanto::installer_paths(folder), console.err,
        [&](brevanto::FileSystem& fs) { return brevanto::run_installer(fs, console, folder); });
  } catch (const brevanto::FileError& e) {
    console.err << e.what() << '\n';
    status = brevanto::kExitFileError;
  }
  face.finish(status);
  return status;
}

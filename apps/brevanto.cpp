// The installer: installs the scenario it carries (appended to its own
// executable, or else embedded) into the folder that holds it. Takes no
// command line and reads no configuration.
#include "package/package_mark.h"
#include "platform/file_system.h"
#include "platform/installer_face.h"
#include "platform/paths.h"
#include "sources/text_writer.h"
#include "startup/folder_run.h"
#include "startup/startup.h"

namespace {

// The block `package` fills in a package's copy of this program: empty here,
// in the stock installer; kept whole in the image.
[[gnu::used]] constexpr brevanto::MarkBytes kOwnMark = brevanto::empty_mark();

// The block as the running program holds it, which is what its file holds:
// read through volatile, never the constant it was compiled from.
std::string own_mark() {
  std::string bytes(kOwnMark.size(), '\0');
  const volatile unsigned char* block = kOwnMark.data();
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(block[i]);
  return bytes;
}

// Which scenario is known before the folder is touched: a damaged package is
// refused with nothing written.
int install(brevanto::Console& console) {
  const std::string folder = brevanto::executable_folder();
  const brevanto::OwnScenario own =
      brevanto::own_scenario(brevanto::executable_path(), own_mark(), console);
  if (own.refused) return *own.refused;
  const brevanto::ScenarioTexts texts = own.texts();
  const brevanto::ScenarioPaths paths =
      brevanto::installer_paths(folder, brevanto::identity_of(texts));
  return brevanto::run_alone(console.program, folder, paths, console.err,
                             [&](brevanto::FileSystem& fs) {
                               return brevanto::run_installer(fs, console, folder, texts);
                             });
}

}  // namespace

int main() {
  brevanto::InstallerFace face;
  brevanto::Console& console = face.console();
  // The package speaks with the name its player gave it, as downloaded.
  console.program = brevanto::program_name(brevanto::executable_path());
  int status = brevanto::kExitOk;
  try {
    status = install(console);
  } catch (const brevanto::FileError& e) {
    console.err << console.program << ": " << e.what() << '\n';
    status = brevanto::kExitFileError;
  }
  face.finish(status);
  return status;
}

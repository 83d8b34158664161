#include "startup/startup.h"

#include "finish/build.h"
#include "package/package_reader.h"
#include "sources/text_writer.h"
#include "startup/report.h"

namespace brevanto {

int run_installer(FileSystem& fs, Console& console, const std::string& folder,
                  const ScenarioTexts& texts) {
  try {
    Build b;
    b.identity = identity_of(texts);
    b.paths = scenario_paths(folder, b.identity);
    show_waiting(console);
    dati_linea(fs, b.paths, texts);
    dati_treno(fs, b.paths, texts);
    dati_note(fs, b.paths, texts);
    dati_rallentamenti(fs, b.paths, texts);
    dati_scheda(fs, b.paths, texts);
    int32_t flag = 1;
    memorizza_percorso(b, fs, console, flag);
    if (b.status.code != 0) {
      console.err << describe_rejection(b.status) << '\n';
      return kExitRejected;
    }
    return kExitOk;
  } catch (const FileError& e) {
    console.err << "brevanto: " << e.what() << '\n';
    return kExitFileError;
  } catch (const ProgramEnd& end) {
    return end.exit_status;
  }
}

int run_installer(FileSystem& fs, Console& console, const std::string& folder) {
  return run_installer(fs, console, folder, embedded_texts());
}

int start_installer(FileSystem& fs, Console& console, const std::string& executable,
                    const std::string& folder) {
  PackageReading package;
  try {
    package = read_package(fs.size(executable), [&](uint64_t offset, uint64_t length) {
      return fs.read_part(executable, offset, length);
    });
  } catch (const FileError& e) {
    console.err << "brevanto: " << e.what() << '\n';
    return kExitFileError;
  }
  switch (package.kind) {
    case PackageReading::Kind::kStock:
      return run_installer(fs, console, folder);
    case PackageReading::Kind::kScenario:
      return run_installer(fs, console, folder, package.texts());
    case PackageReading::Kind::kDamaged:
      break;
  }
  console.err << "brevanto: this scenario package is damaged (" << package.damage
              << "); nothing was installed: download it again\n";
  return kExitFileError;
}

}  // namespace brevanto

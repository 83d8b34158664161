#include "startup/startup.h"

#include "finish/build.h"
#include "platform/paths.h"
#include "sources/text_writer.h"
#include "startup/report.h"

namespace brevanto {

ScenarioPaths installer_paths(const std::string& folder) {
  const ScenarioIdentity identity = embedded_identity();
  return scenario_paths(folder, {file_name_text(identity.name), file_name_text(identity.code)});
}

int run_installer(FileSystem& fs, Console& console, const std::string& folder) {
  try {
    Build b;
    int status = kExitOk;
    try {
      b.identity = embedded_identity();
      b.paths = installer_paths(folder);
      show_waiting(console);
      dati_linea(fs, b.paths);
      dati_treno(fs, b.paths);
      dati_note(fs, b.paths);
      dati_rallentamenti(fs, b.paths);
      dati_scheda(fs, b.paths);
      int32_t flag = 1;
      memorizza_percorso(b, fs, console, flag);
    } catch (const ProgramEnd& end) {
      status = end.exit_status;
    }
    // The outcome is told only once the files are in place.
    fs.commit();
    if (status == kExitOk && b.status.code != 0) {
      console.err << describe_rejection(b.status) << '\n';
      return kExitRejected;
    }
    return status;
  } catch (const FileError& e) {
    console.err << "brevanto: " << e.what() << '\n';
    return kExitFileError;
  }
}

}  // namespace brevanto

#include "startup/startup.h"

#include "finish/build.h"
#include "platform/paths.h"
#include "sources/text_writer.h"
#include "startup/report.h"

namespace brevanto {

int run_installer(FileSystem& fs, Console& console, const std::string& folder) {
  try {
    Build b;
    b.identity = embedded_identity();
    b.paths =
        scenario_paths(folder, {file_name_text(b.identity.name), file_name_text(b.identity.code)});
    show_waiting(console);
    dati_linea(fs, b.paths);
    dati_treno(fs, b.paths);
    dati_note(fs, b.paths);
    dati_rallentamenti(fs, b.paths);
    dati_scheda(fs, b.paths);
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

}  // namespace brevanto

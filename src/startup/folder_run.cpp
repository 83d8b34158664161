#include "startup/folder_run.h"

#include <optional>

#include "platform/durable_file_system.h"
#include "platform/folder_lock.h"
#include "platform/signals.h"
#include "startup/startup.h"

namespace brevanto {

int run_alone(const std::string& program, const std::string& folder, const ScenarioPaths& paths,
              std::ostream& err, const std::function<int(FileSystem&)>& work) {
  try {
    FolderLock lock(folder, [&] {
      err << program << ": waiting for another run in '" << folder << "' to end\n" << std::flush;
    });
    std::optional<Interrupted> interrupted;
    {
      TerminationDeferral deferral;
      try {
        auto fs = make_durable_file_system();
        fs->remove_stale_temporaries({paths.line_description, paths.service_description,
                                      paths.train_card, paths.slowdown_order, paths.notes,
                                      paths.geometry_file, paths.slot_file, paths.track_file});
        return work(*fs);
      } catch (const Interrupted& signal) {
        interrupted = signal;  // the file system is gone, and its temporaries with it
      }
    }
    // The signal has ended the process by now, unless it is handled elsewhere.
    return 128 + interrupted->signal;
  } catch (const FileError& e) {
    err << program << ": " << e.what() << '\n';
    return kExitFileError;
  }
}

}  // namespace brevanto

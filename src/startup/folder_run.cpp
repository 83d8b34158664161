/*
 * Runs a piece of work that writes into one folder, holding the folder's lock for the whole run
 * and deferring termination signals while a durable file system exists. Both run_alone overloads
 * lead into run_locked, which removes leftover temporaries for the given output names before
 * calling the work. A FileError from the lock, the clean-up or the work becomes kExitFileError
 * with the program name in front. An Interrupted caught inside becomes exit status 128 plus its
 * signal number.
 */
#include "startup/folder_run.h"

#include <optional>

#include "platform/durable_file_system.h"
#include "platform/folder_lock.h"
#include "platform/paths.h"
#include "platform/signals.h"
#include "startup/startup.h"

namespace brevanto {

namespace {

int run_locked(const std::string& program, const std::string& folder,
               const std::vector<std::string>& outputs, std::ostream& err,
               const std::function<int(FileSystem&)>& work) {
  try {
    FolderLock lock(folder, [&] {
      err << program << ": waiting for another run in '" << folder << "' to end\n" << std::flush;
    });
    std::optional<Interrupted> interrupted;
    {
      // Declared before the file system, so the file system is destroyed first when this scope
      // closes and the deferral ends after it.
      TerminationDeferral deferral;
      try {
        auto fs = make_durable_file_system();
        fs->remove_stale_temporaries(outputs);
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

}  // namespace

std::string folder_of_output(const std::string& path) {
  const size_t slash = last_separator(path);
  if (slash == std::string::npos) return ".";
  // A separator at index 0 keeps the root itself: "/out.txt" gives "/", while "a/b.txt" gives "a".
  return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

int run_alone(const std::string& program, const std::string& folder, const ScenarioPaths& paths,
              std::ostream& err, const std::function<int(FileSystem&)>& work) {
  return run_locked(
      program, folder,
      {paths.line_description, paths.service_description, paths.train_card, paths.slowdown_order,
       paths.notes, paths.geometry_file, paths.slot_file, paths.track_file},
      err, work);
}

int run_alone(const std::string& program, const std::vector<std::string>& outputs,
              std::ostream& err, const std::function<int(FileSystem&)>& work) {
  return run_locked(program, folder_of_output(outputs.at(0)), outputs, err, work);
}

}  // namespace brevanto

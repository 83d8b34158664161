#pragma once
// A run that writes into a folder on the real disk, as the installer and
// `scenario-tool build` make it: alone in the folder, durable, and clean
// after an interruption.
#include <functional>
#include <ostream>
#include <string>

#include "model/build.h"
#include "platform/file_system.h"

namespace brevanto {

// Takes the folder's lock (saying on `err` that it waits, when it does),
// removes the temporaries that a killed run left for the names of `paths`,
// and runs `work` with SIGINT, SIGTERM and SIGHUP held back. An interrupted
// run removes its temporaries before the signal ends the process. Returns
// `work`'s exit status; a refused lock or clean-up is reported as a refused
// file operation, prefixed with `program`.
int run_alone(const std::string& program, const std::string& folder, const ScenarioPaths& paths,
              std::ostream& err, const std::function<int(FileSystem&)>& work);

}  // namespace brevanto

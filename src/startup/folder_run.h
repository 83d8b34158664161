#pragma once
// A run that writes into a folder on the real disk, as the installer and
// `scenario-tool build` make it: alone in the folder, durable, and clean
// after an interruption.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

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

// The same for a run that writes the files `outputs`, all in the folder of
// the first: a picture, a package, a scenario's two sources.
int run_alone(const std::string& program, const std::vector<std::string>& outputs,
              std::ostream& err, const std::function<int(FileSystem&)>& work);

// The folder a file named `path` goes into ("." for a name alone).
std::string folder_of_output(const std::string& path);

}  // namespace brevanto

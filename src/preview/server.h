#pragma once
// `scenario-tool serve`: a web page for one scenario on this machine only.
// The page's files are compiled into the program; the server answers with
// them, with the scenario's state and picture, and with its text sources by
// name, and never with anything else: no part of a request names a file.
// Every save of either text source is built in memory and pushed to the open
// pages as a server-sent event.
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "model/build.h"
#include "preview/snapshot.h"

namespace brevanto {

struct PreviewOptions {
  std::string folder;
  ScenarioIdentity identity;  // Windows-1252, as the build sees it
  ScenarioPaths paths;        // of the two text sources in folder
  int port = 8470;            // 0: any free port
  bool polling = false;       // watch the folder by polling, without the kernel's notifications
  // What `scenario-tool explain` prints for an entry, by any name the readers
  // recognise; nothing when none.
  std::function<std::optional<std::string>(std::string_view)> explain;
};

// The one address the server listens on.
constexpr std::string_view kLoopback = "127.0.0.1";

constexpr int kExitCannotListen = 3;  // the system refused the port

// Serves until an interrupt or termination signal; prints the page's address
// on `out` once it listens. Returns the exit status.
int run_preview(const PreviewOptions& options, const DiagnosticsOf& diagnostics_of,
                std::ostream& out, std::ostream& err);

// The files of the page, by the path the browser asks for ("/", "/app.js"):
// the content and its media type; nothing for any other path.
struct PageFile {
  std::string_view content;
  std::string_view media_type;
};
std::optional<PageFile> page_file(std::string_view path);

}  // namespace brevanto

#include "tool/source_writing.h"

#include "platform/file_system.h"
#include "startup/folder_run.h"
#include "startup/startup.h"

namespace brevanto {

int write_text_sources(const ScenarioPaths& paths, std::string_view line_description,
                       std::string_view service_description, bool keep_existing, std::ostream& out,
                       std::ostream& err) {
  const std::vector<std::string> sources = {paths.line_description, paths.service_description};
  const int status = run_alone("scenario-tool", sources, err, [&](FileSystem& fs) {
    for (const std::string& path : sources) {
      if (keep_existing && fs.exists(path)) {
        err << "scenario-tool: '" << path << "' exists; new never replaces a file\n";
        return kExitFileError;
      }
    }
    write_bytes(fs, paths.line_description, line_description);
    write_bytes(fs, paths.service_description, service_description);
    fs.commit();
    return kExitOk;
  });
  if (status == kExitOk) out << paths.line_description << '\n' << paths.service_description << '\n';
  return status;
}

}  // namespace brevanto

/*
 * Writes text files through run_alone, which hands the work a FileSystem for the given paths. All
 * files go in one commit and are named on `out` only after success. write_text_sources is
 * write_text_files applied to a scenario's two sources, the line description first.
 */
#include "tool/source_writing.h"

#include "platform/file_system.h"
#include "startup/folder_run.h"
#include "startup/startup.h"

namespace brevanto {

int write_text_sources(const ScenarioPaths& paths, std::string_view line_description,
                       std::string_view service_description, bool keep_existing, std::ostream& out,
                       std::ostream& err) {
  return write_text_files({{paths.line_description, line_description},
                           {paths.service_description, service_description}},
                          keep_existing, out, err);
}

int write_text_files(const std::vector<TextFile>& files, bool keep_existing, std::ostream& out,
                     std::ostream& err) {
  std::vector<std::string> paths;
  for (const TextFile& file : files) paths.push_back(file.path);
  const int status = run_alone("scenario-tool", paths, err, [&](FileSystem& fs) {
    for (const TextFile& file : files) {
      // Every existence check comes before any write, so a refusal leaves nothing written.
      if (keep_existing && fs.exists(file.path)) {
        err << "scenario-tool: '" << file.path << "' exists; new never replaces a file\n";
        return kExitFileError;
      }
    }
    for (const TextFile& file : files) write_bytes(fs, file.path, file.bytes);
    // The commit comes only after all writes; the early return above never reaches it.
    fs.commit();
    return kExitOk;
  });
  // Paths are printed only when the whole run succeeded.
  if (status == kExitOk) {
    for (const TextFile& file : files) out << file.path << '\n';
  }
  return status;
}

}  // namespace brevanto

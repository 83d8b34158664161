#include "service_reader/reading.h"

#include "line_reader/line_reader.h"
#include "service_reader/service_reader.h"

namespace brevanto {
namespace {

void remove_if_present(FileSystem& fs, const std::string& path) {
  try {
    if (fs.exists(path)) fs.remove(path);
  } catch (const FileError&) {
    // The handler is already reporting a failure; a source it cannot delete stays.
  }
}

// The one failure handler: code 25, both text sources deleted where they
// still exist, and the diagnostics pointed at the entry being read.
void handle_read_failure(Build& b, FileSystem& fs, FailureDetail detail, std::string cause) {
  reject(b, kReadFailure);
  locate_rejection(b);
  b.status.failure = detail;
  b.status.cause = std::move(cause);
  remove_if_present(fs, b.paths.line_description);
  remove_if_present(fs, b.paths.service_description);
}

}  // namespace

void memorizza_dati(Build& b, FileSystem& fs) {
  try {
    if (read_line_description(b, fs)) read_service_description(b, fs);
  } catch (const ReadFailure& failure) {
    handle_read_failure(b, fs, failure.detail, "");
  } catch (const FileError& e) {
    // A file-system failure while reading is a run-time failure of the reading too.
    handle_read_failure(b, fs, {FailureKind::kFile}, e.what());
  }
}

}  // namespace brevanto

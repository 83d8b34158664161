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

}  // namespace

void memorizza_dati(Build& b, FileSystem& fs) {
  try {
    if (read_line_description(b, fs)) read_service_description(b, fs);
  } catch (const ReadFailure&) {
    reject(b, kReadFailure);
    remove_if_present(fs, b.paths.line_description);
    remove_if_present(fs, b.paths.service_description);
  } catch (const FileError&) {
    // A file-system failure while reading is a run-time failure of the reading too.
    reject(b, kReadFailure);
    remove_if_present(fs, b.paths.line_description);
    remove_if_present(fs, b.paths.service_description);
  }
}

}  // namespace brevanto

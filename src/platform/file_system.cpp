#include "platform/file_system.h"

namespace brevanto {

FileError::FileError(std::string operation, std::string path, std::string reason)
    : std::runtime_error("cannot " + operation + " '" + path + "': " + reason),
      operation_(std::move(operation)),
      path_(std::move(path)),
      reason_(std::move(reason)) {}

void write_bytes(FileSystem& fs, const std::string& path, std::string_view bytes) {
  fs.write(path, [bytes](OutputFile& out) { out.write(bytes); });
}

}  // namespace brevanto

/*
 * Builds the refusal messages shared by every file system, gives the interface a default bounded
 * read that reads the whole file before comparing sizes, and wraps a single-piece write.
 */
#include "platform/file_system.h"

namespace brevanto {

// The message reads, for example, "cannot read 'a.txt': No such file or directory", while the
// three parts also stay apart in their accessors.
FileError::FileError(std::string operation, std::string path, std::string reason)
    : std::runtime_error("cannot " + operation + " '" + path + "': " + reason),
      operation_(std::move(operation)),
      path_(std::move(path)),
      reason_(std::move(reason)) {}

std::string FileSystem::read_at_most(const std::string& path, uint64_t limit) {
  std::string content = read(path);
  // With a limit of 10, an 11-byte file is refused only after it has been read in full.
  if (content.size() > limit) throw file_too_large(path, limit);
  return content;
}

FileError file_too_large(const std::string& path, uint64_t limit) {
  return FileError("read", path,
                   "it is larger than " + std::to_string(limit) + " bytes, more than it may hold");
}

void write_bytes(FileSystem& fs, const std::string& path, std::string_view bytes) {
  fs.write(path, [bytes](OutputFile& out) { out.write(bytes); });
}

}  // namespace brevanto

#pragma once
// Checks made on the real disk before a file is read or replaced: what kind
// of file stands at a path, reading only regular files and only up to a size
// that fits what they should hold, and the longest name a folder takes.
#include <cstddef>
#include <cstdint>
#include <string>

namespace brevanto {

// A regular file opened for reading. Opening never waits (a FIFO with no
// writer would block an ordinary open) and refuses anything but a regular
// file with FileError("open", path, "it is a FIFO, not a regular file").
class InputFile {
 public:
  explicit InputFile(const std::string& path);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  const std::string& path() const { return path_; }
  uint64_t size() const { return size_; }
  // Reads up to `n` bytes at `offset`; fewer only at the end of the file.
  size_t read_at(uint64_t offset, char* data, size_t n);

 private:
  std::string path_;
  int fd_ = -1;
  uint64_t size_ = 0;
};

// The most a text source may hold when it is read for a build (by `build`,
// `check`, the preview and the language server alike): far above any
// scenario the format allows (under 1 MiB), far below what would strain the
// memory.
inline constexpr uint64_t kTextSourceLimit = uint64_t{64} << 20;

// The whole content of a regular file; one larger than `limit` bytes is
// refused unread (FileError "read"), as is one that grows past it meanwhile.
std::string read_regular_file(const std::string& path, uint64_t limit);

// Refuses (FileError "replace") to replace what stands at `path` unless it is
// a regular file, a symbolic link to a regular file or to nothing yet (the
// link is replaced, its target left alone) or nothing yet: a device, FIFO,
// socket or folder is not an output, nor a link to one or to a process's open
// file (/dev/stdout, /proc/self/fd/N), which a rename would replace.
void check_output_target(const std::string& path);

// Whether both paths name one existing file (the same device and inode). The
// first is not followed when it is a symbolic link: replacing a link leaves
// its target alone.
bool same_file(const std::string& replaced, const std::string& kept);

// The longest file name, in bytes, that the file system of `folder` takes
// (255 when it cannot be asked).
size_t file_name_limit(const std::string& folder);

}  // namespace brevanto

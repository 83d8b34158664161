#pragma once
// The file operations the system needs, behind one small interface, so that
// a build can run on the real disk or wholly in memory (tests, fuzzing, the
// authoring tool's check).
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace brevanto {

// A refused file operation: names the operation, the path and the reason.
class FileError : public std::runtime_error {
 public:
  FileError(std::string operation, std::string path, std::string reason);
  const std::string& operation() const { return operation_; }
  const std::string& path() const { return path_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string operation_;
  std::string path_;
  std::string reason_;
};

// Receives the bytes of a file being written, in pieces: either one after
// the other, or each piece at its own offset (for a file whose parts are
// produced side by side); one file uses one of the two ways.
class OutputFile {
 public:
  virtual ~OutputFile() = default;
  virtual void write(std::string_view bytes) = 0;
  // Puts the bytes at `offset` from the start; a gap not yet written reads as
  // zero bytes until it is.
  virtual void write_at(uint64_t offset, std::string_view bytes) = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Whether a file of that name exists (a folder does not count).
  virtual bool exists(const std::string& path) = 0;
  // The whole content of a file.
  virtual std::string read(const std::string& path) = 0;
  // The whole content of a file of at most `limit` bytes; a larger one is
  // refused (FileError "read"), on the disk before it is read.
  virtual std::string read_at_most(const std::string& path, uint64_t limit);
  // Makes the file fresh with what `fill` writes: the bytes go to a temporary
  // file in the same folder that is renamed over the name when complete, so a
  // failure never leaves a half-written file in place of a complete one. On a
  // disk the name may be replaced only at `commit` (reads see the new content
  // at once); a failure of any operation first commits what came before it.
  virtual void write(const std::string& path, const std::function<void(OutputFile&)>& fill) = 0;
  // Deletes a file.
  virtual void remove(const std::string& path) = 0;
  // Makes every write and deletion of the run so far take effect and, on a
  // disk, durable. A run calls it before it reports success or a rejection.
  virtual void commit() {}
};

// The refusal of a file larger than `limit` bytes.
FileError file_too_large(const std::string& path, uint64_t limit);

// Writes a whole byte string as a file.
void write_bytes(FileSystem& fs, const std::string& path, std::string_view bytes);

// The operating system's file system.
std::unique_ptr<FileSystem> make_real_file_system();

}  // namespace brevanto

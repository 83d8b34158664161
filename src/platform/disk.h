#pragma once
// The system calls under a durable file replacement, one to one, so that the
// same replacement logic runs on the real disk and on a simulated one that
// can lose power at any operation. Each failure is a FileError naming the
// path the call was given.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brevanto {

class Disk {
 public:
  virtual ~Disk() = default;
  // Whether a regular file of that name exists.
  virtual bool is_file(const std::string& path) = 0;
  // Whether the name itself is a regular file: not a folder, device, FIFO or
  // link (where is_file says a file is there to be refused when it is read).
  virtual bool is_regular_file(const std::string& path) { return is_file(path); }
  virtual std::string read(const std::string& path) = 0;
  // The whole content of a file of at most `limit` bytes; a larger one is
  // refused (FileError "read").
  virtual std::string read_at_most(const std::string& path, uint64_t limit);
  // The names in a folder, without "." and "..".
  virtual std::vector<std::string> list(const std::string& folder) = 0;
  // Refuses to replace `path` when what it names must be kept (a file marked
  // read-only).
  virtual void check_replaceable(const std::string& path) = 0;

  // Creates a new file that must not exist yet, open for reading and
  // writing; returns its handle.
  virtual int create(const std::string& path) = 0;
  // Creates a file in `folder` that has no name until it is linked; returns
  // its handle, or -1 where the file system cannot make one.
  virtual int create_unnamed(const std::string& folder) = 0;
  // Gives an unnamed file the name `path`, which must not exist yet.
  virtual void link(int file, const std::string& path) = 0;
  // The whole content of an open file.
  virtual std::string read_file(int file) = 0;
  virtual void write_at(int file, uint64_t offset, std::string_view bytes) = 0;
  // Asks for the file's bytes to start going to the device (a hint: no wait).
  virtual void start_flush(int) {}
  // Returns once the file's bytes and size are on the device.
  virtual void flush(int file) = 0;
  virtual void close(int file) = 0;

  // Atomically points `to` at the file named `from`.
  virtual void rename(const std::string& from, const std::string& to) = 0;
  virtual void unlink(const std::string& path) = 0;
  // Returns once the folder's names (creations, renames, deletions) are on
  // the device.
  virtual void flush_folder(const std::string& folder) = 0;
};

}  // namespace brevanto

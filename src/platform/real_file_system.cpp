#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/file_checks.h"
#include "platform/file_system.h"
#include "platform/temporary_name.h"

namespace brevanto {
namespace {

std::string reason(int error) {
  return std::strerror(error);
}

// Buffers the bytes of a temporary file and writes them in large pieces.
class PosixOutput : public OutputFile {
 public:
  PosixOutput(int fd, const std::string& path) : fd_(fd), path_(path) { buffer_.reserve(kSize); }
  void write(std::string_view bytes) override {
    if (buffer_.size() + bytes.size() > kSize) flush();
    if (bytes.size() >= kSize) {
      put(bytes);
    } else {
      buffer_.append(bytes);
    }
  }
  void write_at(uint64_t offset, std::string_view bytes) override {
    flush();
    while (!bytes.empty()) {
      const ssize_t n = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
      if (n < 0) {
        if (errno == EINTR) continue;
        throw FileError("write", path_, reason(errno));
      }
      bytes.remove_prefix(static_cast<size_t>(n));
      offset += static_cast<uint64_t>(n);
    }
  }
  void flush() {
    put(buffer_);
    buffer_.clear();
  }

 private:
  static constexpr size_t kSize = 1 << 16;
  void put(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        throw FileError("write", path_, reason(errno));
      }
      bytes.remove_prefix(static_cast<size_t>(n));
    }
  }
  int fd_;
  const std::string& path_;
  std::string buffer_;
};

class RealFileSystem : public FileSystem {
 public:
  bool exists(const std::string& path) override {
    struct stat st;
    // A FIFO or device of that name counts as there, so that reading it says what it is.
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
  }

  std::string read(const std::string& path) override { return read_regular_file(path, UINT64_MAX); }

  std::string read_at_most(const std::string& path, uint64_t limit) override {
    return read_regular_file(path, limit);
  }

  void write(const std::string& path, const std::function<void(OutputFile&)>& fill) override {
    refuse_read_only(path);
    check_output_target(path);
    const std::string temp = temporary_name(path);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) throw FileError("create", path, reason(errno));
    try {
      PosixOutput out(fd, path);
      fill(out);
      out.flush();
      if (::close(fd) != 0) throw FileError("write", path, reason(errno));
    } catch (...) {
      ::close(fd);  // harmless when already closed: the descriptor is not reused in between
      ::unlink(temp.c_str());
      throw;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
      const int error = errno;
      ::unlink(temp.c_str());
      throw FileError("replace", path, reason(error));
    }
  }

  void remove(const std::string& path) override {
    if (::unlink(path.c_str()) != 0) throw FileError("delete", path, reason(errno));
  }

 private:
  // A file marked read-only is not replaced, whoever runs the program: the
  // user marked it so to keep it.
  static void refuse_read_only(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0) {
      throw FileError("replace", path, "read-only file");
    }
  }
};

}  // namespace

std::unique_ptr<FileSystem> make_real_file_system() {
  return std::make_unique<RealFileSystem>();
}

}  // namespace brevanto

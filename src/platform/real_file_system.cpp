#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/file_system.h"

namespace brevanto {
namespace {

std::string reason(int error) {
  return std::strerror(error);
}

std::string folder_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string name_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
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
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  }

  std::string read(const std::string& path) override {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw FileError("open", path, reason(errno));
    std::string content;
    char chunk[1 << 16];
    for (;;) {
      const ssize_t n = ::read(fd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        const int error = errno;
        ::close(fd);
        throw FileError("read", path, reason(error));
      }
      if (n == 0) break;
      content.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    return content;
  }

  uint64_t size(const std::string& path) override {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) throw FileError("open", path, reason(errno));
    return static_cast<uint64_t>(st.st_size);
  }

  std::string read_part(const std::string& path, uint64_t offset, uint64_t length) override {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw FileError("open", path, reason(errno));
    struct stat st;
    if (::fstat(fd, &st) != 0 || offset >= static_cast<uint64_t>(st.st_size)) {
      ::close(fd);
      return {};
    }
    std::string content(std::min<uint64_t>(length, st.st_size - offset), '\0');
    size_t done = 0;
    while (done < content.size()) {
      const ssize_t n = ::pread(fd, content.data() + done, content.size() - done,
                                static_cast<off_t>(offset + done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        const int error = n < 0 ? errno : EIO;
        ::close(fd);
        throw FileError("read", path, reason(error));
      }
      done += static_cast<size_t>(n);
    }
    ::close(fd);
    return content;
  }

  void write(const std::string& path, const std::function<void(OutputFile&)>& fill) override {
    refuse_read_only(path);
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

  static std::string temporary_name(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return folder_of(path) + "/." + name_of(path) + "." + std::to_string(::getpid()) + "." +
           std::to_string(counter++) + ".tmp";
  }
};

}  // namespace

void mark_executable(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) throw FileError("open", path, reason(errno));
  const mode_t readable = st.st_mode & 0444;
  if (::chmod(path.c_str(), (st.st_mode & 07777) | readable >> 2) != 0) {
    throw FileError("mark executable", path, reason(errno));
  }
}

std::unique_ptr<FileSystem> make_real_file_system() {
  return std::make_unique<RealFileSystem>();
}

}  // namespace brevanto

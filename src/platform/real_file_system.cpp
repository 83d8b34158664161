/*
 * PosixDisk answers each question of the Disk interface with plain system calls and turns a failed
 * call into a FileError that carries the strerror text. DurableFileSystem drives it and sets the
 * order of create, write, flush, rename and folder flush. Reads go through read_regular_file, so
 * only regular files are read, within a size limit.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/disk.h"
#include "platform/durable_file_system.h"
#include "platform/file_checks.h"

namespace brevanto {
namespace {

std::string reason(int error) {
  return std::strerror(error);
}

class PosixDisk : public Disk {
 public:
  bool is_file(const std::string& path) override {
    struct stat st;
    // A FIFO or device of that name counts as there, so that reading it says what it is.
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
  }

  // Unlike is_file, this counts a symbolic link as not regular even when it leads to a regular
  // file, because lstat does not follow it.
  bool is_regular_file(const std::string& path) override {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  }

  // UINT64_MAX is a limit no file reaches.
  std::string read(const std::string& path) override { return read_regular_file(path, UINT64_MAX); }

  std::string read_at_most(const std::string& path, uint64_t limit) override {
    return read_regular_file(path, limit);
  }

  std::vector<std::string> list(const std::string& folder) override {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) throw FileError("list", folder, reason(errno));
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      // Names come in readdir's order, unsorted.
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    return names;
  }

  // A file marked read-only is not replaced, whoever runs the program: the
  // user marked it so to keep it.
  void check_replaceable(const std::string& path) override {
    struct stat st;
    // Read-only means no write bit for anyone: mode 0444 is refused and 0644 passes; only then are
    // kinds checked by check_output_target.
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0) {
      throw FileError("replace", path, "read-only file");
    }
    check_output_target(path);
  }

  int create(const std::string& path) override {
    // O_EXCL fails when the name already exists, so an existing file is never opened in its place.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) throw FileError("create", path, reason(errno));
    return fd;
  }

  int create_unnamed(const std::string& folder) override {
    const int fd = ::open(folder.c_str(), O_RDWR | O_TMPFILE | O_CLOEXEC, 0666);
    // Returning -1 instead of throwing is how the caller learns to fall back.
    if (fd >= 0) return fd;
    // Not every file system makes unnamed files; a named temporary does the same work.
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return -1;
    throw FileError("create", folder, reason(errno));
  }

  void link(int file, const std::string& path) override {
    const std::string self = "/proc/self/fd/" + std::to_string(file);
    // The first try links through the descriptor's /proc entry and the second uses AT_EMPTY_PATH
    // on the descriptor itself; when both fail, the error reported is the first try's.
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return;
    const int error = errno;
    if (::linkat(file, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) return;
    throw FileError("create", path, reason(error));
  }

  std::string read_file(int file) override {
    std::string content;
    char chunk[1 << 16];
    // Reads from offset zero with pread, whatever the descriptor's position, until a read returns
    // nothing.
    for (off_t at = 0;;) {
      const ssize_t n = ::pread(file, chunk, sizeof chunk, at);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw FileError("read", "", reason(errno));
      if (n == 0) return content;
      content.append(chunk, static_cast<size_t>(n));
      at += n;
    }
  }

  void write_at(int file, uint64_t offset, std::string_view bytes) override {
    while (!bytes.empty()) {
      // A short write is continued: if 4096 of 10000 bytes go out, the remaining 5904 follow at
      // offset plus 4096.
      const ssize_t n = ::pwrite(file, bytes.data(), bytes.size(), static_cast<off_t>(offset));
      if (n < 0) {
        if (errno == EINTR) continue;
        throw FileError("write", "", reason(errno));
      }
      bytes.remove_prefix(static_cast<size_t>(n));
      offset += static_cast<uint64_t>(n);
    }
  }

  void start_flush(int file) override {
    // Only a hint: the flush that counts comes later and reports any failure.
    ::sync_file_range(file, 0, 0, SYNC_FILE_RANGE_WRITE);
  }

  void flush(int file) override {
    if (::fsync(file) != 0) throw FileError("sync", "", reason(errno));
  }

  void close(int file) override {
    // The descriptor is released even when close reports a failure.
    if (::close(file) != 0 && errno != EINTR) throw FileError("write", "", reason(errno));
  }

  void rename(const std::string& from, const std::string& to) override {
    if (::rename(from.c_str(), to.c_str()) != 0) throw FileError("replace", to, reason(errno));
  }

  void unlink(const std::string& path) override {
    if (::unlink(path.c_str()) != 0) throw FileError("delete", path, reason(errno));
  }

  void flush_folder(const std::string& folder) override {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw FileError("sync", folder, reason(errno));
    const int result = ::fsync(fd);
    // errno is saved before close, which may change it, so the reason reported is fsync's.
    const int error = errno;
    ::close(fd);
    if (result != 0) throw FileError("sync", folder, reason(error));
  }
};

}  // namespace

void mark_executable(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) throw FileError("open", path, reason(errno));
  const mode_t readable = st.st_mode & 0444;
  // Each read bit becomes the matching execute bit: for 0644 the readable bits 0444 shift to 0111,
  // giving 0755, and setuid, setgid and sticky bits are kept.
  if (::chmod(path.c_str(), (st.st_mode & 07777) | readable >> 2) != 0) {
    throw FileError("mark executable", path, reason(errno));
  }
}

std::unique_ptr<DurableFileSystem> make_durable_file_system() {
  return std::make_unique<DurableFileSystem>(std::make_unique<PosixDisk>());
}

std::unique_ptr<FileSystem> make_real_file_system() {
  // The durable file system is handed out as the plain interface.
  return make_durable_file_system();
}

}  // namespace brevanto

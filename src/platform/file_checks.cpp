#include "platform/file_checks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/file_system.h"

namespace brevanto {
namespace {

// What a file of this kind is called in a refusal.
const char* kind_name(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a symbolic link";
  return "not a regular file";
}

std::string not_regular(mode_t mode) {
  return std::string("it is ") + kind_name(mode) + ", not a regular file";
}

}  // namespace

InputFile::InputFile(const std::string& path) : path_(path) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below.
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd_ < 0) throw FileError("open", path, std::strerror(errno));
  struct stat st;
  if (::fstat(fd_, &st) != 0) {
    const int error = errno;
    ::close(fd_);
    throw FileError("open", path, std::strerror(error));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd_);
    throw FileError("open", path, not_regular(st.st_mode));
  }
  size_ = static_cast<uint64_t>(st.st_size);
}

InputFile::~InputFile() {
  ::close(fd_);
}

size_t InputFile::read_at(uint64_t offset, char* data, size_t n) {
  size_t done = 0;
  while (done < n) {
    const ssize_t got = ::pread(fd_, data + done, n - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw FileError("read", path_, std::strerror(errno));
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

namespace {

std::string folder_part(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Whether `path` stands in a folder of /proc: a process's open files, whose
// links lead to pipes, terminals and sockets rather than to files.
bool in_process_folder(const std::string& path) {
  char* real = ::realpath(folder_part(path).c_str(), nullptr);
  if (real == nullptr) return false;
  const bool inside = std::strncmp(real, "/proc/", 6) == 0;
  std::free(real);
  return inside;
}

std::string link_target(const std::string& link) {
  std::string target(4096, '\0');
  const ssize_t n = ::readlink(link.c_str(), target.data(), target.size());
  if (n < 0) throw FileError("replace", link, std::strerror(errno));
  target.resize(static_cast<size_t>(n));
  return target.front() == '/' ? target : folder_part(link) + "/" + target;
}

// Follows the symbolic link `path` hop by hop: the link is replaced (its
// target left alone) only when it leads to a regular file or to nothing yet.
void check_link_target(const std::string& path) {
  constexpr int kMostHops = 40;  // as many as the system follows
  std::string at = path;
  for (int hop = 0; hop < kMostHops; ++hop) {
    if (in_process_folder(at)) {
      throw FileError("replace", path, "it is a link to a process's open file, not a regular file");
    }
    at = link_target(at);
    struct stat st;
    if (::lstat(at.c_str(), &st) != 0) return;  // a link to nothing yet
    if (S_ISREG(st.st_mode)) return;
    if (!S_ISLNK(st.st_mode)) {
      throw FileError(
          "replace", path,
          std::string("it is a link to ") + kind_name(st.st_mode) + ", not a regular file");
    }
  }
  throw FileError("replace", path, std::strerror(ELOOP));
}

}  // namespace

void check_output_target(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return;  // nothing there yet (or the write will say why)
  if (S_ISREG(st.st_mode)) return;
  if (S_ISLNK(st.st_mode)) return check_link_target(path);
  throw FileError("replace", path, not_regular(st.st_mode));
}

bool same_file(const std::string& replaced, const std::string& kept) {
  struct stat a, b;
  if (::lstat(replaced.c_str(), &a) != 0 || ::stat(kept.c_str(), &b) != 0) return false;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

size_t file_name_limit(const std::string& folder) {
  errno = 0;
  const long limit = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  return limit > 0 ? static_cast<size_t>(limit) : 255;
}

}  // namespace brevanto

#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/file_system.h"

namespace brevanto {
namespace {

// How long a run waits without a word: a run takes a few milliseconds.
constexpr int kQuietTries = 20;
constexpr useconds_t kTryInterval = 10000;

}  // namespace

FolderLock::FolderLock(const std::string& folder, const std::function<void()>& waiting) {
  fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) throw FileError("lock", folder, std::strerror(errno));
  for (int i = 0; i < kQuietTries; ++i) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
    if (errno != EWOULDBLOCK && errno != EINTR) {
      const int error = errno;
      ::close(fd_);
      throw FileError("lock", folder, std::strerror(error));
    }
    ::usleep(kTryInterval);
  }
  waiting();
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    const int error = errno;
    ::close(fd_);
    throw FileError("lock", folder, std::strerror(error));
  }
}

FolderLock::~FolderLock() {
  ::close(fd_);  // lets the lock go
}

}  // namespace brevanto

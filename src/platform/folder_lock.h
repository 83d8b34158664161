#pragma once
// One run at a time in a folder: an exclusive advisory lock on the open
// folder itself, so that nothing is added to the folder for it. A second run
// waits for the first to end; the operating system lets the lock go with the
// process, however it ends.
#include <functional>
#include <string>

namespace brevanto {

class FolderLock {
 public:
  // Waits until the lock is held; calls `waiting` once when that takes more
  // than a moment. A folder that cannot be opened is a FileError ("lock").
  FolderLock(const std::string& folder, const std::function<void()>& waiting);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace brevanto

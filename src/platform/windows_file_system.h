#pragma once
// Windows only: what the Windows file system says when another program holds
// a file (a sharing violation), and the lock that keeps two runs out of one
// folder.
#include <windows.h>

#include <functional>
#include <string>

#include "platform/file_system.h"

namespace brevanto {

// The reason given when another program holds a file the run must replace,
// read or delete.
extern const char* const kHeldByAnotherProgram;

// The refusal of an operation on `path` for the system's error code, worded
// so that the user can act on it.
FileError windows_refusal(const std::string& operation, const std::string& path, DWORD error);

// Holds a folder for one run: a second run in the same folder waits until
// the first one ends. A named mutex, derived from the folder's full path,
// leaves nothing in the folder; the system releases it when the process
// ends, however it ends.
class WindowsFolderLock {
 public:
  // Calls `on_wait` once when another run holds the folder for more than a
  // moment, then waits for it.
  WindowsFolderLock(const std::string& folder, const std::function<void()>& on_wait);
  ~WindowsFolderLock();
  WindowsFolderLock(const WindowsFolderLock&) = delete;
  WindowsFolderLock& operator=(const WindowsFolderLock&) = delete;

 private:
  HANDLE mutex_;
};

// The name of the mutex that stands for the folder.
std::wstring folder_lock_name(const std::string& folder);

}  // namespace brevanto

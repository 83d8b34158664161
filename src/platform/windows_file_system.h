#pragma once
// Windows only: what the Windows file system says when another program holds
// a file (a sharing violation), and the name of the folder lock.
#include <windows.h>

#include <string>

#include "platform/file_system.h"

namespace brevanto {

// The reason given when another program holds a file the run must replace,
// read or delete.
extern const char* const kHeldByAnotherProgram;

// The refusal of an operation on `path` for the system's error code, worded
// so that the user can act on it.
FileError windows_refusal(const std::string& operation, const std::string& path, DWORD error);

// The name of the mutex that stands for the folder in its lock: a named
// mutex leaves nothing in the folder, and the system lets it go with the
// process, however it ends.
std::wstring folder_lock_name(const std::string& folder);

}  // namespace brevanto

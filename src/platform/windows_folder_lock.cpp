#include <cstdint>
#include <cstdio>

#include "platform/file_system.h"
#include "platform/folder_lock.h"
#include "platform/windows_file_system.h"
#include "platform/windows_text.h"

namespace brevanto {

std::wstring folder_lock_name(const std::string& folder) {
  // One folder has many spellings ("c:\Games\.", "C:/games"): the full path,
  // in capitals as the file system compares names, stands for all of them.
  const std::wstring given = widen(folder.empty() ? "." : folder);
  std::wstring full(GetFullPathNameW(given.c_str(), 0, nullptr, nullptr), L'\0');
  full.resize(
      GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr));
  while (full.size() > 3 && (full.back() == L'\\' || full.back() == L'/')) full.pop_back();
  for (wchar_t& c : full) c = c == L'/' ? L'\\' : c;
  CharUpperBuffW(full.data(), static_cast<DWORD>(full.size()));
  // A mutex name may hold no backslash: the path enters it as a 64-bit hash.
  uint64_t hash = 14695981039346656037ull;
  for (wchar_t c : full) {
    hash = (hash ^ static_cast<uint16_t>(c)) * 1099511628211ull;
  }
  wchar_t name[64];
  std::swprintf(name, 64, L"Local\\brevanto-folder-%016llx", static_cast<unsigned long long>(hash));
  return name;
}

FolderLock::FolderLock(const std::string& folder, const std::function<void()>& waiting) {
  HANDLE mutex = CreateMutexW(nullptr, FALSE, folder_lock_name(folder).c_str());
  if (mutex == nullptr) throw FileError("lock", folder, system_reason(GetLastError()));
  // A run takes a few milliseconds: a longer wait is worth a word. An
  // abandoned mutex (its run ended without letting it go) is ours as well.
  DWORD got = WaitForSingleObject(mutex, 200);
  if (got == WAIT_TIMEOUT) {
    waiting();
    got = WaitForSingleObject(mutex, INFINITE);
  }
  if (got != WAIT_OBJECT_0 && got != WAIT_ABANDONED) {
    const DWORD error = GetLastError();
    CloseHandle(mutex);
    throw FileError("lock", folder, system_reason(error));
  }
  // Kernel handles fit in 32 bits, on 64-bit Windows too.
  fd_ = static_cast<int>(HandleToLong(mutex));
}

FolderLock::~FolderLock() {
  HANDLE mutex = LongToHandle(fd_);
  ReleaseMutex(mutex);
  CloseHandle(mutex);
}

}  // namespace brevanto

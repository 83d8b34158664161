// What stands at a path, on Windows: regular files are read and replaced;
// folders and devices (CON, NUL, COM1, a pipe) are refused with what they are.
#include <fcntl.h>
#include <io.h>

#include "platform/file_checks.h"
#include "platform/file_system.h"
#include "platform/windows_file_system.h"
#include "platform/windows_text.h"

namespace brevanto {
namespace {

// What a handle of this type is called in a refusal.
std::string not_regular(DWORD type) {
  const char* kind = type == FILE_TYPE_CHAR   ? "a character device"
                     : type == FILE_TYPE_PIPE ? "a pipe"
                                              : "not a regular file";
  return std::string("it is ") + kind + ", not a regular file";
}

const char* const kFolder = "it is a folder, not a regular file";

bool is_folder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Opens what stands at `path` to look at it, not to read or write it.
HANDLE open_to_inspect(const std::wstring& path, DWORD flags) {
  return CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     flags, nullptr);
}

}  // namespace

InputFile::InputFile(const std::string& path) : path_(path) {
  const std::wstring wide = widen(path);
  if (is_folder(wide)) throw FileError("open", path, kFolder);
  HANDLE h = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (h == INVALID_HANDLE_VALUE) throw windows_refusal("open", path, GetLastError());
  const DWORD type = GetFileType(h);
  LARGE_INTEGER size{};
  if (type != FILE_TYPE_DISK || !GetFileSizeEx(h, &size)) {
    const DWORD error = GetLastError();
    CloseHandle(h);
    throw FileError("open", path,
                    type != FILE_TYPE_DISK ? not_regular(type) : system_reason(error));
  }
  size_ = static_cast<uint64_t>(size.QuadPart);
  // The C runtime's descriptor owns the handle from here on and closes it.
  fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY | _O_BINARY);
  if (fd_ < 0) {
    CloseHandle(h);
    throw FileError("open", path, "too many open files");
  }
}

InputFile::~InputFile() {
  _close(fd_);
}

size_t InputFile::read_at(uint64_t offset, char* data, size_t n) {
  HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd_));
  size_t done = 0;
  while (done < n) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset + done);
    at.OffsetHigh = static_cast<DWORD>((offset + done) >> 32);
    const DWORD want = n - done > (1u << 30) ? (1u << 30) : static_cast<DWORD>(n - done);
    DWORD got = 0;
    if (!ReadFile(h, data + done, want, &got, &at)) {
      const DWORD error = GetLastError();
      if (error == ERROR_HANDLE_EOF) break;
      throw windows_refusal("read", path_, error);
    }
    if (got == 0) break;
    done += got;
  }
  return done;
}

void check_output_target(const std::string& path) {
  const std::wstring wide = widen(path);
  if (is_folder(wide)) throw FileError("replace", path, kFolder);
  // A link is replaced itself, its target left alone, as on Linux.
  HANDLE h = open_to_inspect(wide, FILE_FLAG_OPEN_REPARSE_POINT);
  if (h == INVALID_HANDLE_VALUE) return;  // nothing there yet (or the write will say why)
  const DWORD type = GetFileType(h);
  CloseHandle(h);
  if (type != FILE_TYPE_DISK) throw FileError("replace", path, not_regular(type));
}

bool same_file(const std::string& replaced, const std::string& kept) {
  HANDLE a = open_to_inspect(widen(replaced), FILE_FLAG_OPEN_REPARSE_POINT);
  HANDLE b = open_to_inspect(widen(kept), 0);
  BY_HANDLE_FILE_INFORMATION ia{}, ib{};
  const bool known = a != INVALID_HANDLE_VALUE && b != INVALID_HANDLE_VALUE &&
                     GetFileInformationByHandle(a, &ia) && GetFileInformationByHandle(b, &ib);
  if (a != INVALID_HANDLE_VALUE) CloseHandle(a);
  if (b != INVALID_HANDLE_VALUE) CloseHandle(b);
  return known && ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
         ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

size_t file_name_limit(const std::string& folder) {
  // The volume counts UTF-16 units; a name is measured in UTF-8 bytes, which
  // are never fewer, so the limit holds.
  wchar_t root[MAX_PATH];
  DWORD longest = 0;
  if (GetVolumePathNameW(widen(folder.empty() ? "." : folder).c_str(), root, MAX_PATH) &&
      GetVolumeInformationW(root, nullptr, 0, nullptr, &longest, nullptr, nullptr, 0) &&
      longest > 0) {
    return longest;
  }
  return 255;
}

}  // namespace brevanto

// The disk of Windows under the durable file system: paths are UTF-8 inside
// the program and UTF-16 for the system; a file's handle is the C runtime's
// descriptor of the system's handle; flushing is FlushFileBuffers and a
// replacement MoveFileExW with MOVEFILE_WRITE_THROUGH, which returns once the
// new name is on the disk.
#include <fcntl.h>
#include <io.h>

#include <string>

#include "platform/disk.h"
#include "platform/durable_file_system.h"
#include "platform/file_checks.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "platform/windows_file_system.h"
#include "platform/windows_text.h"

namespace brevanto {

const char* const kHeldByAnotherProgram =
    "another program holds the file open (the simulator may have the scenario loaded); close it "
    "there and run again";

namespace {

// Whether another program has the file open without letting others delete
// or replace it: the system refuses a rename over such a file with "access
// denied", which would otherwise read as a question of permissions.
bool held_by_another_program(const std::wstring& path) {
  HANDLE h =
      CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    CloseHandle(h);
    return false;
  }
  return GetLastError() == ERROR_SHARING_VIOLATION;
}

}  // namespace

FileError windows_refusal(const std::string& operation, const std::string& path, DWORD error) {
  if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
      (error == ERROR_ACCESS_DENIED && held_by_another_program(widen(path)))) {
    return FileError(operation, path, kHeldByAnotherProgram);
  }
  return FileError(operation, path, system_reason(error));
}

namespace {

HANDLE handle_of(int file) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(file));
}

class WindowsDisk : public Disk {
 public:
  bool is_file(const std::string& path) override {
    const DWORD attributes = GetFileAttributesW(widen(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  }

  std::string read(const std::string& path) override { return read_regular_file(path, UINT64_MAX); }

  std::string read_at_most(const std::string& path, uint64_t limit) override {
    return read_regular_file(path, limit);
  }

  std::vector<std::string> list(const std::string& folder) override {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(widen(join_path(folder, "*")).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) throw windows_refusal("list", folder, GetLastError());
    std::vector<std::string> names;
    do {
      const std::wstring name = found.cFileName;
      if (name != L"." && name != L"..") names.push_back(narrow(name));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
  }

  void check_replaceable(const std::string& path) override {
    const DWORD attributes = GetFileAttributesW(widen(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
        (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
      throw FileError("replace", path, "read-only file");
    }
    check_output_target(path);
  }

  int create(const std::string& path) override {
    HANDLE h = CreateFileW(widen(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                           nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) throw windows_refusal("create", path, GetLastError());
    const int file = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDWR | _O_BINARY);
    if (file < 0) {
      CloseHandle(h);
      throw FileError("create", path, "too many open files");
    }
    return file;
  }

  // Windows has no file without a name; the temporary is named from the start.
  int create_unnamed(const std::string&) override { return -1; }
  void link(int, const std::string& path) override {
    throw FileError("link", path, "no unnamed files on this system");
  }

  std::string read_file(int file) override {
    std::string content;
    char chunk[1 << 16];
    for (uint64_t at = 0;;) {
      OVERLAPPED where = at_offset(at);
      DWORD got = 0;
      if (!ReadFile(handle_of(file), chunk, sizeof chunk, &got, &where)) {
        if (GetLastError() == ERROR_HANDLE_EOF) break;
        throw windows_refusal("read", "", GetLastError());
      }
      if (got == 0) break;
      content.append(chunk, got);
      at += got;
    }
    return content;
  }

  void write_at(int file, uint64_t offset, std::string_view bytes) override {
    while (!bytes.empty()) {
      OVERLAPPED where = at_offset(offset);
      const DWORD size = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
      DWORD n = 0;
      if (!WriteFile(handle_of(file), bytes.data(), size, &n, &where)) {
        throw windows_refusal("write", "", GetLastError());
      }
      bytes.remove_prefix(n);
      offset += n;
    }
  }

  void flush(int file) override {
    if (!FlushFileBuffers(handle_of(file))) throw windows_refusal("sync", "", GetLastError());
  }

  void close(int file) override { _close(file); }

  void rename(const std::string& from, const std::string& to) override {
    if (!MoveFileExW(widen(from).c_str(), widen(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      throw windows_refusal("replace", to, GetLastError());
    }
  }

  void unlink(const std::string& path) override {
    if (!DeleteFileW(widen(path).c_str())) throw windows_refusal("delete", path, GetLastError());
  }

  // MOVEFILE_WRITE_THROUGH has put every new name on the disk already, and a
  // folder cannot be flushed like a file here.
  void flush_folder(const std::string&) override {}

 private:
  static OVERLAPPED at_offset(uint64_t offset) {
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(offset);
    where.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return where;
  }
};

}  // namespace

std::unique_ptr<DurableFileSystem> make_durable_file_system() {
  return std::make_unique<DurableFileSystem>(std::make_unique<WindowsDisk>());
}

std::unique_ptr<FileSystem> make_real_file_system() {
  return make_durable_file_system();
}

}  // namespace brevanto

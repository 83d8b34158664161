// The file system of Windows: paths are UTF-8 inside the program and UTF-16
// for the system; files are replaced the same way as on Linux, through a
// temporary in the same folder that is flushed to the disk and then moved
// over the name.
#include <string>

#include "platform/file_checks.h"
#include "platform/file_system.h"
#include "platform/temporary_name.h"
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

// Buffers the bytes of a temporary file and writes them in large pieces.
class WindowsOutput : public OutputFile {
 public:
  WindowsOutput(HANDLE h, const std::string& path) : h_(h), path_(path) { buffer_.reserve(kSize); }
  void write(std::string_view bytes) override {
    if (buffer_.size() + bytes.size() > kSize) flush();
    if (bytes.size() >= kSize) {
      put(bytes, nullptr);
    } else {
      buffer_.append(bytes);
    }
  }
  void write_at(uint64_t offset, std::string_view bytes) override {
    flush();
    OVERLAPPED at{};
    while (!bytes.empty()) {
      at.Offset = static_cast<DWORD>(offset);
      at.OffsetHigh = static_cast<DWORD>(offset >> 32);
      offset += put_some(bytes, &at);
    }
  }
  void flush() {
    put(buffer_, nullptr);
    buffer_.clear();
  }

 private:
  static constexpr size_t kSize = 1 << 16;
  void put(std::string_view bytes, OVERLAPPED* at) {
    while (!bytes.empty()) put_some(bytes, at);
  }
  // Writes a first part of `bytes`, drops it from them and returns its size.
  DWORD put_some(std::string_view& bytes, OVERLAPPED* at) {
    const DWORD size = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
    DWORD n = 0;
    if (!WriteFile(h_, bytes.data(), size, &n, at))
      throw windows_refusal("write", path_, GetLastError());
    bytes.remove_prefix(n);
    return n;
  }
  HANDLE h_;
  const std::string& path_;
  std::string buffer_;
};

class WindowsFileSystem : public FileSystem {
 public:
  bool exists(const std::string& path) override {
    const DWORD attributes = GetFileAttributesW(widen(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  }

  std::string read(const std::string& path) override { return read_regular_file(path, UINT64_MAX); }

  std::string read_at_most(const std::string& path, uint64_t limit) override {
    return read_regular_file(path, limit);
  }

  void write(const std::string& path, const std::function<void(OutputFile&)>& fill) override {
    const std::wstring target = widen(path);
    refuse_read_only(path, target);
    check_output_target(path);
    const std::wstring temp = widen(temporary_name(path));
    HANDLE h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) throw windows_refusal("create", path, GetLastError());
    try {
      WindowsOutput out(h, path);
      fill(out);
      out.flush();
      // The bytes reach the disk before the name points at them, so that a
      // power loss leaves the old file or the new one, never a hollow one.
      if (!FlushFileBuffers(h)) throw windows_refusal("flush", path, GetLastError());
    } catch (...) {
      CloseHandle(h);
      DeleteFileW(temp.c_str());
      throw;
    }
    CloseHandle(h);
    if (!MoveFileExW(temp.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      const DWORD error = GetLastError();
      DeleteFileW(temp.c_str());
      throw windows_refusal("replace", path, error);
    }
  }

  void remove(const std::string& path) override {
    if (!DeleteFileW(widen(path).c_str())) throw windows_refusal("delete", path, GetLastError());
  }

 private:
  // A file marked read-only is not replaced: the user marked it so to keep it.
  static void refuse_read_only(const std::string& path, const std::wstring& target) {
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
        (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
      throw FileError("replace", path, "read-only file");
    }
  }
};

}  // namespace

std::unique_ptr<FileSystem> make_real_file_system() {
  return std::make_unique<WindowsFileSystem>();
}

}  // namespace brevanto

// probe.exe: runs a program as a Windows user would and reports what it
// shows. Optionally holds a file open without sharing it first, as another
// program (the simulator) may, or holds the lock of a folder, as another run
// in that folder does until the waiting window shows. While the program runs it looks for its
// waiting window, found by its label, and for a message box, whose text it
// reports before it presses OK. Prints one line for each:
//   waiting window: TITLE
//   message box: TEXT
//   exit status: N
// Usage: probe.exe [--hold FILE] [--lock FOLDER] [--pause MS] PROGRAM
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/windows_file_system.h"
#include "platform/windows_text.h"

namespace {

std::string utf8(const std::wstring& text) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                    nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), n,
                      nullptr, nullptr);
  return out;
}

std::wstring text_of(HWND window) {
  wchar_t buffer[1024] = L"";
  InternalGetWindowText(window, buffer, 1024);
  return buffer;
}

struct Seen {
  DWORD process;
  DWORD pause_ms;
  bool waiting_window = false;
  bool message_box = false;
};

BOOL CALLBACK look_at(HWND window, LPARAM param) {
  Seen& seen = *reinterpret_cast<Seen*>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != seen.process || !IsWindowVisible(window)) return TRUE;
  if (!seen.waiting_window && FindWindowExW(window, nullptr, L"Static", L"Attendere") != nullptr) {
    seen.waiting_window = true;
    std::printf("waiting window: %s\n", utf8(text_of(window)).c_str());
  }
  wchar_t class_name[64] = L"";
  GetClassNameW(window, class_name, 64);
  if (!seen.message_box && std::wstring(class_name) == L"#32770") {
    // The text is the dialog's static control; its icon, when there is one, is another.
    HWND text = GetDlgItem(window, 0xFFFF);
    seen.message_box = true;
    std::printf("message box: %s\n", utf8(text ? text_of(text) : L"").c_str());
    std::fflush(stdout);
    Sleep(seen.pause_ms);
    PostMessageW(window, WM_COMMAND, IDOK, 0);
  }
  return TRUE;
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::wstring hold, lock, program;
  DWORD pause_ms = 0;
  for (int i = 1; i < argc; ++i) {
    const std::wstring arg = argv[i];
    if (arg == L"--hold" && i + 1 < argc) {
      hold = argv[++i];
    } else if (arg == L"--lock" && i + 1 < argc) {
      lock = argv[++i];
    } else if (arg == L"--pause" && i + 1 < argc) {
      pause_ms = static_cast<DWORD>(std::wcstoul(argv[++i], nullptr, 10));
    } else {
      program = arg;
    }
  }
  if (program.empty()) {
    std::fprintf(stderr, "usage: probe.exe [--hold FILE] [--lock FOLDER] [--pause MS] PROGRAM\n");
    return 64;
  }
  HANDLE held = INVALID_HANDLE_VALUE;
  if (!hold.empty()) {
    held = CreateFileW(hold.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (held == INVALID_HANDLE_VALUE) {
      std::fprintf(stderr, "probe: cannot hold %s\n", utf8(hold).c_str());
      return 2;
    }
  }
  HANDLE folder_lock = nullptr;
  if (!lock.empty()) {
    folder_lock =
        CreateMutexW(nullptr, TRUE, brevanto::folder_lock_name(brevanto::narrow(lock)).c_str());
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  std::wstring command = L"\"" + program + L"\"";
  if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &child)) {
    std::fprintf(stderr, "probe: cannot start %s\n", utf8(program).c_str());
    return 2;
  }
  Seen seen{child.dwProcessId, pause_ms};
  // A minute at most; the program takes milliseconds when nothing stops it.
  for (int tick = 0; tick < 3000; ++tick) {
    EnumWindows(look_at, reinterpret_cast<LPARAM>(&seen));
    // The run waits for the folder with its window up; then it may go on.
    if (folder_lock != nullptr && (seen.waiting_window || tick == 500)) {
      std::printf("lock released\n");
      ReleaseMutex(folder_lock);
      CloseHandle(folder_lock);
      folder_lock = nullptr;
    }
    if (WaitForSingleObject(child.hProcess, 20) == WAIT_OBJECT_0) break;
  }
  DWORD status = STILL_ACTIVE;
  GetExitCodeProcess(child.hProcess, &status);
  if (status == STILL_ACTIVE) {
    TerminateProcess(child.hProcess, 99);
    std::printf("timeout\n");
  }
  std::printf("exit status: %lu\n", static_cast<unsigned long>(status));
  if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
  return 0;
}

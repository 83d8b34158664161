// windows.h (through windows_text.h) comes before shellapi.h.
#include "platform/windows_text.h"
// clang-format off
#include <shellapi.h>
// clang-format on

#include <cstdlib>

#include "platform/console.h"
#include "platform/cp1252.h"
#include "platform/file_system.h"
#include "platform/paths.h"

namespace brevanto {

std::string executable_folder() {
  // A path may be longer than MAX_PATH; the buffer grows until it holds it.
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) throw FileError("locate", "the running executable", system_reason(GetLastError()));
    if (n < buffer.size()) {
      buffer.resize(n);
      break;
    }
    buffer.resize(buffer.size() * 2);
  }
  const size_t slash = buffer.find_last_of(L"\\/");
  // At the root of a drive the folder is "C:", which joins to "C:\NAME".
  return slash == std::wstring::npos ? std::string(".") : narrow(buffer.substr(0, slash));
}

std::string file_name_text(std::string_view cp1252) {
  return cp1252_to_utf8(cp1252);
}

std::vector<std::string> start_program(int, char**) {
  // Text reaches a Windows terminal as UTF-8, as the program writes it; the
  // terminal gets its own code page back when the program ends.
  static const UINT previous = GetConsoleOutputCP();
  SetConsoleOutputCP(CP_UTF8);
  std::atexit([] { SetConsoleOutputCP(previous); });
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 0; i < count; ++i) args.push_back(narrow(wide[i]));
  LocalFree(wide);
  return args;
}

}  // namespace brevanto

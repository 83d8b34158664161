/*
 * Converts between the program's UTF-8 and the system's UTF-16, each with a sizing call and then a
 * filling call, and turns a system error code into a one-line reason.
 */
#include "platform/windows_text.h"

namespace brevanto {

std::wstring widen(std::string_view utf8) {
  // Empty input returns at once, since the conversion call refuses a length of zero.
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  // An explicit length is passed, so n counts the characters alone, with no terminating null.
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, out.data(), n);
  return out;
}

std::string narrow(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  const int size = static_cast<int>(utf16.size());
  const int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, out.data(), n, nullptr, nullptr);
  return out;
}

std::string system_reason(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string reason = n > 0 ? narrow(std::wstring_view(text, n)) : std::string();
  LocalFree(text);
  // The system's texts end with a full stop and a line end; the program's
  // messages put the reason at the end of their own line.
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                             reason.back() == ' ' || reason.back() == '.')) {
    reason.pop_back();
  }
  // When the system has no text for the code, or nothing is left after trimming, the code's number
  // stands in its place.
  if (reason.empty()) reason = "system error " + std::to_string(error);
  return reason;
}

}  // namespace brevanto

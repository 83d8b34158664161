#pragma once
// Windows only: the program's paths and texts are UTF-8 inside, the system's
// are UTF-16; and the system's error codes as readable reasons.
#include <windows.h>

#include <string>
#include <string_view>

namespace brevanto {

// UTF-8 to UTF-16; invalid bytes become U+FFFD.
std::wstring widen(std::string_view utf8);
// UTF-16 to UTF-8.
std::string narrow(std::wstring_view utf16);
// The system's own wording of an error code, on one line.
std::string system_reason(DWORD error);

}  // namespace brevanto

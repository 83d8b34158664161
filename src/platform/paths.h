#pragma once
// File names as the operating system takes them, and what a program receives
// from it at start: the pieces that differ between Linux and Windows.
#include <string>
#include <string_view>
#include <vector>

namespace brevanto {

// The separator between a folder and a name in it.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

inline std::string join_path(const std::string& folder, const std::string& name) {
  return folder + kPathSeparator + name;
}

// Where the name in `path` starts, less one: the last separator (on Windows
// "/" separates too), or npos for a name alone.
inline size_t last_separator(std::string_view path) {
#ifdef _WIN32
  return path.find_last_of("\\/");
#else
  return path.rfind('/');
#endif
}

// The name a program goes by in its messages: its executable's file name,
// without the ".exe" of Windows (in any letter case).
inline std::string program_name(std::string_view executable) {
  std::string_view name = executable.substr(last_separator(executable) + 1);
  if (name.size() > 4) {
    std::string suffix(name.substr(name.size() - 4));
    for (char& c : suffix) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (suffix == ".exe") name.remove_suffix(4);
  }
  return std::string(name);
}

// A scenario's name or code (Windows-1252 bytes) as it goes into a file name:
// on Linux the bytes themselves, since a Linux file name is bytes; on Windows
// its characters in UTF-8, the form every path takes inside the program there.
std::string file_name_text(std::string_view cp1252);

// Sets up the console for the program's output and returns its arguments,
// the program's name first. On Windows they come from the system's UTF-16
// command line as UTF-8, whatever the console's code page.
std::vector<std::string> start_program(int argc, char** argv);

}  // namespace brevanto

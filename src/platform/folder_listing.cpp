#include "platform/folder_listing.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace brevanto {

std::vector<std::string> file_names_in(const std::string& folder) {
  // Paths are UTF-8 on both systems; a std::string alone would be read in the
  // ANSI code page on Windows, which loses every other character.
  const std::filesystem::path path(std::u8string(folder.begin(), folder.end()));
  std::vector<std::string> names;
  std::error_code error;
  std::filesystem::directory_iterator it(path, error);
  for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    std::error_code kind_error;
    if (!it->is_regular_file(kind_error)) continue;
    const std::u8string name = it->path().filename().u8string();
    names.emplace_back(name.begin(), name.end());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace brevanto

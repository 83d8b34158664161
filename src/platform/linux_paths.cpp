/*
 * Linux answers to the path questions: the executable's folder comes from /proc/self/exe, file
 * names stay raw bytes and the arguments arrive unchanged.
 */
#include <unistd.h>

#include <climits>

#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/paths.h"

namespace brevanto {

std::string executable_folder() {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) throw FileError("locate", "/proc/self/exe", "cannot find the running executable");
  std::string path(buffer, static_cast<size_t>(n));
  const size_t slash = path.rfind('/');
  // For "/usr/bin/tool" this gives "/usr/bin", and an executable at the root, "/tool", gives "/"
  // rather than an empty string.
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string file_name_text(std::string_view cp1252) {
  return std::string(cp1252);
}

std::vector<std::string> start_program(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

}  // namespace brevanto

#include "platform/console.h"

#include <unistd.h>

#include <climits>

#include "platform/file_system.h"

namespace brevanto {

void show_waiting(Console& console) {
  console.out << "Attendere\n" << std::flush;
}

void errore(Console& console, const std::string& a) {
  const std::string text = " Errore n. " + a;
  console.err << text << '\n' << std::flush;
  throw ProgramEnd{text, 1};
}

std::string executable_path() {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) throw FileError("locate", "/proc/self/exe", "cannot find the running executable");
  return std::string(buffer, static_cast<size_t>(n));
}

std::string executable_folder() {
  const std::string path = executable_path();
  const size_t slash = path.rfind('/');
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace brevanto

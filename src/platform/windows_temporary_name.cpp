#include <windows.h>

#include <atomic>

#include "platform/temporary_name.h"

namespace brevanto {

std::string temporary_name(const std::string& path) {
  // One counter for the process: the process id keeps processes apart, the
  // counter the writes of one process.
  static std::atomic<unsigned> counter{0};
  // In the folder of `path`, spelt as `path` spells it.
  const size_t slash = path.find_last_of("\\/");
  const std::string folder =
      slash == std::string::npos ? std::string(".\\") : path.substr(0, slash + 1);
  return folder + ".brevanto-" + std::to_string(GetCurrentProcessId()) + "-" +
         std::to_string(counter++) + ".tmp";
}

}  // namespace brevanto

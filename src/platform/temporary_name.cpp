#include "platform/temporary_name.h"

#include <unistd.h>

#include <atomic>

namespace brevanto {

std::string temporary_name(const std::string& path) {
  // One counter for the process: the pid keeps processes apart, the counter
  // the writes of one process.
  static std::atomic<unsigned> counter{0};
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
  return folder + "/.brevanto-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
         ".tmp";
}

}  // namespace brevanto

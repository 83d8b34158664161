#include "tool/output_check.h"

#include <cerrno>
#include <cstring>

#include "platform/file_system.h"

namespace brevanto {

void check_written(std::ostream& out, const std::string& name) {
  if (out.good()) {
    errno = 0;
    out.flush();
  }
  if (out.good()) return;
  // The stream keeps no reason; the failed write left it in errno.
  throw FileError("write", name, errno != 0 ? std::strerror(errno) : "the output failed");
}

}  // namespace brevanto

/*
 * Maps an -o name to standard output, standard error or a file, returns the matching stream, and
 * turns a lost stream write into a FileError with its reason.
 */
#include "tool/output_check.h"

#include <cerrno>
#include <cstring>

#include "platform/file_system.h"

namespace brevanto {

void check_written(std::ostream& out, const std::string& name) {
  if (out.good()) {
    // Cleared so that a value left by earlier work is not reported for this stream; if it is still
    // zero afterwards, the plain reason is used.
    errno = 0;
    out.flush();
  }
  if (out.good()) return;
  // The stream keeps no reason; the failed write left it in errno.
  throw FileError("write", name, errno != 0 ? std::strerror(errno) : "the output failed");
}

OutputTo output_to(const std::string& name) {
  if (name == "-" || name == "/dev/stdout") return OutputTo::kStandardOutput;
  if (name == "/dev/stderr") return OutputTo::kStandardError;
  return OutputTo::kFile;
}

std::ostream* output_stream(OutputTo to, std::ostream& out, std::ostream& err) {
  if (to == OutputTo::kStandardOutput) return &out;
  if (to == OutputTo::kStandardError) return &err;
  return nullptr;
}

const char* stream_name(OutputTo to) {
  return to == OutputTo::kStandardError ? "standard error" : "standard output";
}

}  // namespace brevanto

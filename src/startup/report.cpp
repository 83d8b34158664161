/*
 * Turns a build status into one line: code, position in metres when the code has one, meaning, and
 * any cause.
 */
#include "startup/report.h"

namespace brevanto {

std::string describe_rejection(const BuildStatus& status) {
  std::string line = "build error " + std::to_string(status.code);
  if (has_position(status.code)) line += " at " + std::to_string(status.position) + " m";
  line += ": ";
  line += meaning_of(status.code);
  if (!status.cause.empty()) line += ": " + status.cause;
  return line;
}

}  // namespace brevanto

#include "tool/diagnostics.h"

namespace brevanto {
namespace {

// A path as the user gave it, without the "./" of the working directory.
std::string shown(const std::string& path) {
  return path.rfind("./", 0) == 0 ? path.substr(2) : path;
}

std::string file_of(Source source, const ScenarioPaths& paths) {
  switch (source) {
    case Source::kLineDescription:
      return shown(paths.line_description);
    case Source::kServiceDescription:
      return shown(paths.service_description);
    case Source::kTrack:
      return shown(paths.track_file);
    case Source::kNone:
      break;
  }
  return "scenario";
}

// "FILE:LINE" for a text source, "FILE" when the line is unknown or the
// place is a track cell.
std::string place(Source source, int32_t line, const ScenarioPaths& paths) {
  std::string where = file_of(source, paths);
  if (source != Source::kTrack && line > 0) where += ":" + std::to_string(line);
  return where;
}

}  // namespace

std::string format_rejection(const BuildStatus& status, const ScenarioPaths& paths) {
  std::string text = place(status.source, status.line, paths) + ": error: ";
  text += meaning_of(status.code);
  if (!status.cause.empty()) text += ": " + status.cause;
  text += " (code " + std::to_string(status.code);
  if (status.source == Source::kTrack) text += ", cell " + std::to_string(status.line);
  if (has_position(status.code)) text += ", at " + std::to_string(status.position) + " m";
  return text + ")";
}

std::string format_warning(const Diagnostic& warning, const ScenarioPaths& paths) {
  std::string text = place(warning.source, warning.line, paths) + ": warning: " + warning.message;
  if (warning.source == Source::kTrack) text += " (cell " + std::to_string(warning.line) + ")";
  return text;
}

}  // namespace brevanto

// Reading a whole regular file, the same on every system: only InputFile,
// which opens it, differs.
#include "platform/file_checks.h"
#include "platform/file_system.h"

namespace brevanto {

std::string read_regular_file(const std::string& path, uint64_t limit) {
  InputFile in(path);
  if (in.size() > limit) throw file_too_large(path, limit);
  std::string content(static_cast<size_t>(in.size()), '\0');
  content.resize(in.read_at(0, content.data(), content.size()));
  // A file that grew since it was opened is read on, up to the limit.
  char chunk[1 << 16];
  for (;;) {
    const size_t got = in.read_at(content.size(), chunk, sizeof chunk);
    if (got == 0) break;
    if (content.size() + got > limit) throw file_too_large(path, limit);
    content.append(chunk, got);
  }
  return content;
}

}  // namespace brevanto

#pragma once
// What many tests need: a scratch folder of their own, a file's bytes, and
// texts with CR LF line ends as text sources are written.
#include <filesystem>
#include <string>
#include <string_view>

namespace brevanto {

// A fresh folder of its own in the system's folder for temporary files,
// removed with everything in it (read-only files and folders included) when
// the test is done with it.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  // A name in the folder.
  std::filesystem::path operator/(const std::filesystem::path& name) const {
    return std::filesystem::path(path_) / name;
  }

 private:
  std::string path_;
};

// The whole of a file, byte for byte; "" when it cannot be opened (a test
// that needs the file to exist says so itself).
std::string read_file(const std::filesystem::path& path);

// Writes `bytes` as the whole of a file, replacing what was there.
void write_file(const std::filesystem::path& path, std::string_view bytes);

// A text with CR LF line ends, as text sources are written.
std::string crlf(std::string_view lf_text);

}  // namespace brevanto

/*
 * Test helpers over std::filesystem and file streams. ScratchFolder claims a new, randomly named
 * folder under the system's temporary folder and deletes it with everything in it when destroyed.
 * read_file and write_file move whole files as raw bytes, and crlf turns LF line ends into CR LF.
 */
#include "support/support.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <system_error>

namespace brevanto {

namespace fsys = std::filesystem;

ScratchFolder::ScratchFolder() {
  std::random_device seed;
  std::mt19937_64 random(seed());
  // create_directory returns false for a name that already exists, so a taken name is skipped;
  // after 100 taken names the constructor throws.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fsys::path candidate =
        fsys::temp_directory_path() / ("brevanto-test-" + std::to_string(random()));
    if (fsys::create_directory(candidate)) {
      path_ = candidate.string();
      return;
    }
  }
  throw std::runtime_error("no fresh scratch folder in " + fsys::temp_directory_path().string());
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // remove_all returns uintmax_t(-1) only on an error; any other count means the folder is gone.
  if (fsys::remove_all(path_, ignored) != static_cast<std::uintmax_t>(-1)) return;
  // A test may leave read-only files or folders behind: give them back first.
  for (auto it = fsys::recursive_directory_iterator(path_, ignored);
       it != fsys::recursive_directory_iterator(); it.increment(ignored)) {
    // Adding owner permissions to each entry lets the second remove_all delete what read-only
    // files or folders blocked; every error here is ignored.
    fsys::permissions(it->path(), fsys::perms::owner_all, fsys::perm_options::add, ignored);
  }
  fsys::permissions(path_, fsys::perms::owner_all, fsys::perm_options::add, ignored);
  fsys::remove_all(path_, ignored);
}

std::string read_file(const fsys::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened yields no characters, so "".
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_file(const fsys::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open or write leaves the stream failed, and flush reports it here.
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

std::string crlf(std::string_view lf_text) {
  std::string out;
  for (char c : lf_text) {
    // A CR goes in before each LF, so "a\nb" becomes "a\r\nb"; an existing "\r\n" becomes
    // "\r\r\n".
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace brevanto

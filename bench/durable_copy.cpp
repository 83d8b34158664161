// The physical limit of a durable run, for bench/run: copies files into a
// folder the way a crash-safe writer must at the least, each file written to
// a temporary, flushed and renamed over its name, then the folder flushed
// once. No batching, no checks beyond the system calls' own.
//
//   durable_copy FOLDER FILE...
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

bool fail(const std::string& what) {
  std::perror(what.c_str());
  return false;
}

bool copy(const std::string& from, const std::string& folder) {
  std::ifstream in(from, std::ios::binary | std::ios::ate);
  std::string bytes(static_cast<size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  const std::string name = from.substr(from.rfind('/') + 1);
  const std::string temporary = folder + "/." + name + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return fail(temporary);
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) return fail(temporary);
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) return fail(temporary);
  if (::rename(temporary.c_str(), (folder + "/" + name).c_str()) != 0) return fail(name);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: durable_copy FOLDER FILE...\n");
    return 64;
  }
  const std::string folder = argv[1];
  for (int i = 2; i < argc; ++i) {
    if (!copy(argv[i], folder)) return 1;
  }
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0) {
    fail(folder);
    return 1;
  }
  ::close(fd);
  return 0;
}

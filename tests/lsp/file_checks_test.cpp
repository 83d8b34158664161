// The language server reads a file it does not hold open as the build reads a
// source: only a regular file, and only within the limit of a text source.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "lsp/files.h"
#include "platform/file_checks.h"
#include "platform/file_system.h"

namespace brevanto::lsp {
namespace {

namespace fsys = std::filesystem;

std::string refusal(const Disk& disk, const std::string& path) {
  try {
    disk.read(path);
  } catch (const FileError& e) {
    return e.what();
  }
  return "";
}

TEST(RealDisk, ReadsOnlyRegularFilesWithinTheLimitOfASource) {
  char pattern[] = "/tmp/brevanto-lsp-XXXXXX";
  const std::string dir = ::mkdtemp(pattern);
  const Disk disk = real_disk();
  std::ofstream(dir + "/small") << "[generale]";
  // Sparse: as large as it says, without the bytes on the disk.
  std::ofstream(dir + "/huge") << "x";
  fsys::resize_file(dir + "/huge", kTextSourceLimit + 1);
  ASSERT_EQ(::mkfifo((dir + "/fifo").c_str(), 0644), 0);
  EXPECT_EQ(disk.read(dir + "/small"), "[generale]");
  EXPECT_EQ(disk.read(dir + "/missing"), std::nullopt);
  EXPECT_EQ(
      refusal(disk, dir + "/huge"),
      "cannot read '" + dir + "/huge': it is larger than 67108864 bytes, more than it may hold");
  EXPECT_EQ(refusal(disk, dir + "/fifo"),
            "cannot open '" + dir + "/fifo': it is a FIFO, not a regular file");
  fsys::remove_all(dir);
}

}  // namespace
}  // namespace brevanto::lsp

// What the real disk refuses to read or replace, and the temporary names.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/file_checks.h"
#include "platform/file_system.h"
#include "platform/temporary_name.h"

namespace brevanto {
namespace {

namespace fsys = std::filesystem;

// Each test gets a fresh folder made by mkdtemp under /tmp, removed with all it holds afterwards.
class FileChecksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/brevanto-checks-XXXXXX";
    dir_ = ::mkdtemp(pattern);
  }
  void TearDown() override { fsys::remove_all(dir_); }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  std::string dir_;
};

// Returns the message of the FileError the action throws, or an empty string when it throws none,
// so a test compares refusals by their text.
std::string refusal(const std::function<void()>& action) {
  try {
    action();
  } catch (const FileError& e) {
    return e.what();
  }
  return "";
}

TEST_F(FileChecksTest, OnlyRegularFilesAreReadOrReplaced) {
  ::mkdir(path("folder").c_str(), 0755);
  ::mkfifo(path("fifo").c_str(), 0644);
  // The folder and FIFO above are made by system calls directly, not through the file system under
  // test.
  auto fs = make_real_file_system();
  struct Case {
    std::string path;
    const char* kind;
  } cases[] = {{path("folder"), "a folder"}, {path("fifo"), "a FIFO"}};
  for (const Case& c : cases) {
    EXPECT_EQ(refusal([&] { fs->read(c.path); }),
              "cannot open '" + c.path + "': it is " + c.kind + ", not a regular file");
    EXPECT_EQ(refusal([&] { write_bytes(*fs, c.path, "x"); }),
              "cannot replace '" + c.path + "': it is " + c.kind + ", not a regular file");
  }
  // Checked, never written: as root a rename over it would replace the device.
  EXPECT_EQ(refusal([] { check_output_target("/dev/null"); }),
            "cannot replace '/dev/null': it is a character device, not a regular file");
  // Nor through a link: renaming over it would replace the link, not write to what it names.
  fsys::create_symlink("/dev/null", path("null"));
  // This link is relative, so it names the FIFO in the same folder.
  fsys::create_symlink("fifo", path("to-fifo"));
  // This link names the reading process's standard input, which the refusal calls a process's open
  // file.
  fsys::create_symlink("/proc/self/fd/0", path("to-fd"));
  EXPECT_EQ(refusal([&] { write_bytes(*fs, path("null"), "x"); }),
            "cannot replace '" + path("null") +
                "': it is a link to a character device, not a regular file");
  EXPECT_EQ(refusal([&] { check_output_target(path("to-fifo")); }),
            "cannot replace '" + path("to-fifo") + "': it is a link to a FIFO, not a regular file");
  EXPECT_EQ(refusal([&] { check_output_target(path("to-fd")); }),
            "cannot replace '" + path("to-fd") +
                "': it is a link to a process's open file, not a regular file");
  EXPECT_TRUE(fsys::is_fifo(path("fifo")));
  // The folder still holds just folder, fifo and the three links: no refused write left a
  // temporary or replaced an entry.
  EXPECT_EQ(std::distance(fsys::directory_iterator(dir_), fsys::directory_iterator()), 5);
}

TEST_F(FileChecksTest, AFileIsReadOnlyUpToItsLimit) {
  std::ofstream(path("ten"), std::ios::binary) << "0123456789";
  // A limit equal to the size is allowed; one byte less is refused.
  EXPECT_EQ(read_regular_file(path("ten"), 10), "0123456789");
  EXPECT_EQ(refusal([&] { read_regular_file(path("ten"), 9); }),
            "cannot read '" + path("ten") + "': it is larger than 9 bytes, more than it may hold");
  InputFile in(path("ten"));
  char buffer[4];
  // Asked for four bytes at offset 8 of a ten-byte file, read_at gives back only the two that
  // remain.
  EXPECT_EQ(in.read_at(8, buffer, sizeof buffer), 2u);
  EXPECT_EQ(std::string(buffer, 2), "89");
}

TEST_F(FileChecksTest, SameFileSeesHardLinksButNotThroughTheReplacedLink) {
  std::ofstream(path("a")) << "a";
  ::link(path("a").c_str(), path("hard").c_str());
  fsys::create_symlink(path("a"), path("soft"));
  EXPECT_TRUE(same_file(path("hard"), path("a")));
  // A path through ".." back into the same folder still counts as the same file.
  EXPECT_TRUE(same_file(dir_ + "/../" + fsys::path(dir_).filename().string() + "/a", path("a")));
  // The order matters: with the link first the answer is false, while with the link second it is
  // followed to "a" and the answer is true.
  EXPECT_FALSE(same_file(path("soft"), path("a")));  // replacing the link leaves "a" alone
  EXPECT_TRUE(same_file(path("a"), path("soft")));
  // A missing path gives false rather than an error.
  EXPECT_FALSE(same_file(path("missing"), path("a")));
}

TEST_F(FileChecksTest, TemporaryNamesAreShortAndFreeOfTheTargetsName) {
  // A 250-byte name leaves little room under a 255-byte limit, so the temporary's name is not
  // built from it.
  const std::string name(250, 'N');
  const std::string temp = temporary_name(path(name));
  EXPECT_EQ(temp.rfind(dir_ + "/.brevanto-", 0), 0u) << temp;
  // The temporary's own name, without the folder and its slash, stays within kTemporaryNameMax.
  EXPECT_LE(temp.size() - dir_.size() - 1, kTemporaryNameMax);
  // Two calls for the same target give different names.
  EXPECT_NE(temporary_name(path(name)), temp);
  auto fs = make_real_file_system();
  write_bytes(*fs, path(name), "fits");
  EXPECT_EQ(fs->read(path(name)), "fits");
  // The 250-byte write above relies on /tmp allowing 255-byte names.
  EXPECT_EQ(file_name_limit(dir_), 255u);
}

}  // namespace
}  // namespace brevanto

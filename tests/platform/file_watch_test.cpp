// Waiting for a save: both ways of watching see a file written, replaced or
// deleted, and neither sees another file of the folder.
#include "platform/file_watch.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace brevanto {
namespace {

using namespace std::chrono_literals;

class FileWatchTest : public testing::TestWithParam<bool> {
 protected:
  FileWatchTest() {
    char pattern[] = "/tmp/brevanto-watch-XXXXXX";
    folder_ = ::mkdtemp(pattern);
  }
  ~FileWatchTest() override { std::filesystem::remove_all(folder_); }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(folder_ + "/" + name) << text;
  }
  std::string folder_;
};

TEST_P(FileWatchTest, SeesTheWatchedFilesOnly) {
  const bool polling = GetParam();
  write("a.txt", "one");
  FileWatch watch(folder_, {"a.txt", "b.txt"}, polling);
  EXPECT_EQ(watch.polling(), polling);
  EXPECT_EQ(watch.wait(150ms), FileWatch::Event::kTimeout);
  write("other.txt", "x");
  EXPECT_EQ(watch.wait(300ms), FileWatch::Event::kTimeout);
  write("a.txt", "two, longer");
  EXPECT_EQ(watch.wait(2s), FileWatch::Event::kChanged);
  // A save by replacing: written aside, renamed over the name.
  write("b.tmp", "new");
  std::filesystem::rename(folder_ + "/b.tmp", folder_ + "/b.txt");
  EXPECT_EQ(watch.wait(2s), FileWatch::Event::kChanged);
  std::filesystem::remove(folder_ + "/a.txt");
  EXPECT_EQ(watch.wait(2s), FileWatch::Event::kChanged);
  EXPECT_EQ(watch.wait(150ms), FileWatch::Event::kTimeout);
}

// A folder deleted and made again (a stash, an archive unpacked anew) is
// followed: the new folder's files are watched as the old one's were.
TEST_P(FileWatchTest, FollowsAFolderDeletedAndMadeAgain) {
  write("a.txt", "one");
  FileWatch watch(folder_, {"a.txt"}, GetParam());
  std::filesystem::remove_all(folder_);
  EXPECT_EQ(watch.wait(2s), FileWatch::Event::kChanged);
  EXPECT_EQ(watch.wait(300ms), FileWatch::Event::kTimeout);
  std::filesystem::create_directory(folder_);
  write("a.txt", "two, longer");
  EXPECT_EQ(watch.wait(2s), FileWatch::Event::kChanged);
  while (watch.wait(300ms) == FileWatch::Event::kChanged) {
  }
  write("a.txt", "three, longer still");
  EXPECT_EQ(watch.wait(2s), FileWatch::Event::kChanged);
  // Moved away and replaced: the folder of that name is the one watched.
  std::filesystem::rename(folder_, folder_ + ".old");
  std::filesystem::create_directory(folder_);
  while (watch.wait(300ms) == FileWatch::Event::kChanged) {
  }
  std::ofstream(folder_ + ".old/a.txt") << "not watched any more";
  EXPECT_EQ(watch.wait(300ms), FileWatch::Event::kTimeout);
  write("a.txt", "four");
  EXPECT_EQ(watch.wait(2s), FileWatch::Event::kChanged);
  std::filesystem::remove_all(folder_ + ".old");
}

INSTANTIATE_TEST_SUITE_P(NotifiedAndPolling, FileWatchTest, testing::Values(false, true));

}  // namespace
}  // namespace brevanto

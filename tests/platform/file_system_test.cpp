/*
 * Exercises the real file system on a scratch folder, and the in-memory one. Writes go through
 * write_bytes or through write with a callback given an OutputFile; after commit the real folder
 * is listed to show that no temporary is left. Failed writes, refused targets, a full disk and
 * injected faults must all leave the earlier content in place. write_pieces runs the same offset
 * writes against both systems.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/file_system.h"
#include "platform/memory_file_system.h"
#include "support/support.h"

namespace brevanto {
namespace {

namespace fsys = std::filesystem;

class RealFileSystemTest : public ::testing::Test {
 protected:
  // A fresh real file system for each test; commit is called wherever the folder listing is
  // checked.
  void SetUp() override { fs_ = make_real_file_system(); }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  // Sorted so the listing compares equal to a fixed vector whatever order the folder yields.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& entry : fsys::directory_iterator(dir_)) out.push_back(entry.path().filename());
    std::sort(out.begin(), out.end());
    return out;
  }

  ScratchFolder scratch_;
  // Initialized from scratch_, which is declared before it and so is built first; swapping the two
  // members would read a folder not yet made.
  std::string dir_ = scratch_.path();
  std::unique_ptr<FileSystem> fs_;
};

TEST_F(RealFileSystemTest, WriteReplacesALongerFileCompletelyAndLeavesNoTemporary) {
  write_bytes(*fs_, path("a.dat"), std::string(1000, 'x'));
  // The three new bytes must replace all 1000 earlier ones, not just overwrite the first three.
  write_bytes(*fs_, path("a.dat"), "new");
  EXPECT_EQ(fs_->read(path("a.dat")), "new");
  fs_->commit();
  EXPECT_EQ(names(), std::vector<std::string>{"a.dat"});
}

TEST_F(RealFileSystemTest, AFailedWriteKeepsTheEarlierFileAndRemovesTheTemporary) {
  write_bytes(*fs_, path("a.dat"), "complete");
  fs_->commit();
  EXPECT_THROW(fs_->write(path("a.dat"),
                          [](OutputFile& out) {
                            // 200000 bytes go out before the throw, so the failure comes well into
                            // the write.
                            out.write(std::string(200000, 'y'));
                            throw FileError("write", "a.dat", "No space left on device");
                          }),
               FileError);
  EXPECT_EQ(fs_->read(path("a.dat")), "complete");
  EXPECT_EQ(names(), std::vector<std::string>{"a.dat"});
}

TEST_F(RealFileSystemTest, RefusalsNameOperationPathAndReason) {
  ::mkdir(path("dir").c_str(), 0755);
  write_bytes(*fs_, path("ro.dat"), "keep");
  fs_->commit();
  ::chmod(path("ro.dat").c_str(), 0444);
  try {
    write_bytes(*fs_, path("ro.dat"), "lost");
    // Reached only if the replacement went through; FAIL() then ends the test.
    FAIL() << "a read-only file was replaced";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()), "cannot replace '" + path("ro.dat") + "': read-only file");
  }
  EXPECT_EQ(fs_->read(path("ro.dat")), "keep");
  // The folder is refused as a target before anything is written, so the listing at the end holds
  // only "dir" and "ro.dat".
  EXPECT_THROW(write_bytes(*fs_, path("dir"), "x"), FileError);  // refused before it is written
  EXPECT_FALSE(fs_->exists(path("dir")));                        // a directory is not a file
  EXPECT_THROW(fs_->remove(path("missing")), FileError);
  EXPECT_THROW(fs_->read(path("missing")), FileError);
  EXPECT_EQ(names(), (std::vector<std::string>{"dir", "ro.dat"}));
}

TEST_F(RealFileSystemTest, AnUnwritableFolderFailsAtCreation) {
  // Root ignores the folder's write permission, so the refusal cannot happen there.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
  ::chmod(dir_.c_str(), 0555);
  try {
    write_bytes(*fs_, path("a.dat"), "x");
    FAIL();
  } catch (const FileError& e) {
    // The failure comes at creation, and the error carries operation and reason apart.
    EXPECT_EQ(e.operation(), "create");
    EXPECT_EQ(e.reason(), "Permission denied");
  }
}

TEST_F(RealFileSystemTest, ASymbolicLinkIsReplacedAndItsTargetLeftAlone) {
  write_bytes(*fs_, path("target"), "old");
  fs_->commit();
  fsys::create_symlink(path("target"), path("link"));
  // The link itself is replaced by a regular file holding "new"; its target keeps "old".
  write_bytes(*fs_, path("link"), "new");
  fs_->commit();
  EXPECT_FALSE(fsys::is_symlink(path("link")));
  EXPECT_EQ(fs_->read(path("link")), "new");
  EXPECT_EQ(fs_->read(path("target")), "old");
}

// Parts of a file produced side by side land at their offsets, in whatever
// order they come; a longer earlier file leaves nothing behind.
void write_pieces(FileSystem& fs, const std::string& path) {
  // The earlier 100-byte file is longer than the pieces, so leftover 'x' bytes would show if the
  // write did not replace it whole.
  write_bytes(fs, path, std::string(100, 'x'));
  fs.write(path, [](OutputFile& out) {
    // Bytes 6 to 10 first, then 0 to 4, then the space at 5: the 11 bytes end up filled with no
    // gap.
    out.write_at(6, "world");
    out.write_at(0, "hello");
    out.write_at(5, " ");
  });
}

TEST_F(RealFileSystemTest, PiecesWrittenAtTheirOffsets) {
  write_pieces(*fs_, path("a.dat"));
  EXPECT_EQ(fs_->read(path("a.dat")), "hello world");
}

TEST(MemoryFileSystemTest, PiecesWrittenAtTheirOffsets) {
  MemoryFileSystem fs;
  write_pieces(fs, "/a");
  EXPECT_EQ(fs.read("/a"), "hello world");
  // With 10 bytes of space, a write reaching offset 11 (8 plus three bytes) does not fit and
  // fails.
  fs.set_space(10);
  EXPECT_THROW(fs.write("/a", [](OutputFile& out) { out.write_at(8, "end"); }), FileError);
  EXPECT_EQ(fs.read("/a"), "hello world");
}

TEST(MemoryFileSystemTest, InjectedFaultsAndFullDiskLeaveEarlierContent) {
  MemoryFileSystem fs;
  write_bytes(fs, "/a", "complete");
  // "too long" is eight bytes against a space of four.
  fs.set_space(4);
  EXPECT_THROW(write_bytes(fs, "/a", "too long"), FileError);
  EXPECT_EQ(fs.read("/a"), "complete");
  // nullopt lifts the space limit again.
  fs.set_space(std::nullopt);
  // The fault function gets the operation and path and returns a reason to fail with, or nullopt
  // to let the operation through; here only removals fail.
  fs.set_fault([](const std::string& op, const std::string&) -> std::optional<std::string> {
    if (op == "remove") return "Device or resource busy";
    return std::nullopt;
  });
  EXPECT_THROW(fs.remove("/a"), FileError);
  EXPECT_TRUE(fs.exists("/a"));
}

}  // namespace
}  // namespace brevanto

/*
 * Checks a simulated disk that keeps unflushed bytes and unflushed name changes apart from flushed
 * ones, and the durable file system built on it. CrashDisk counts each create and rename as a
 * pending name change, and after_reboot(n, loss) rebuilds the files as if the first n of those
 * changes had reached the disk, with unflushed bytes either dropped or cut short.
 * DurableFileSystem writes through the disk but names its outputs only at commit, so the tests
 * compare disk.files() and reboots before and after commit.
 */
#include "platform/crash_disk.h"

#include <gtest/gtest.h>

#include "platform/durable_file_system.h"

namespace brevanto {
namespace {

using Files = std::map<std::string, std::string>;
constexpr auto kDropped = CrashDisk::Loss::kUnflushedDropped;
// kCut keeps the start of the unflushed bytes: in the first test "new content" comes back as its
// first five bytes, "new c".
constexpr auto kCut = CrashDisk::Loss::kUnflushedCut;

// A replacement that renames without flushing first: what the simulation must
// catch, as a real disk shows it (a complete file turned into an empty one).
TEST(CrashDisk, ARenameWithoutAFlushLosesTheContentAtAPowerLoss) {
  CrashDisk disk(Files{{"/f/a", "old"}});
  const int file = disk.create("/f/.a.tmp");
  disk.write_at(file, 0, "new content");
  disk.close(file);
  disk.rename("/f/.a.tmp", "/f/a");
  EXPECT_EQ(disk.files(), (Files{{"/f/a", "new content"}}));
  // The create of the temporary and the rename are the two pending name changes; the write and
  // close add none.
  ASSERT_EQ(disk.unflushed_name_changes(), 2u);
  EXPECT_EQ(disk.after_reboot(0, kDropped), (Files{{"/f/a", "old"}}));
  EXPECT_EQ(disk.after_reboot(1, kDropped), (Files{{"/f/a", "old"}, {"/f/.a.tmp", ""}}));
  // With both name changes kept but the bytes dropped, the rename has put an empty file under the
  // old name.
  EXPECT_EQ(disk.after_reboot(2, kDropped), (Files{{"/f/a", ""}}));
  EXPECT_EQ(disk.after_reboot(2, kCut), (Files{{"/f/a", "new c"}}));
  disk.flush_folder("/f");
  // Flushing the folder makes the names durable but not the bytes, so even with no pending change
  // kept the file is empty.
  EXPECT_EQ(disk.after_reboot(0, kDropped), (Files{{"/f/a", ""}}));
}

TEST(CrashDisk, FlushedBytesAndNamesSurviveAndThePowerStaysOff) {
  CrashDisk disk;
  // The four calls that follow succeed; the write after them meets the power loss.
  disk.lose_power_at(5);
  const int file = disk.create("/f/a");
  disk.write_at(file, 0, "abc");
  disk.flush(file);
  disk.flush_folder("/f");
  EXPECT_THROW(disk.write_at(file, 3, "def"), PowerLoss);
  // Once the power is lost the later calls throw too, reads included.
  EXPECT_THROW(disk.read("/f/a"), PowerLoss);
  // Only the three flushed bytes survive, kCut having nothing unflushed to keep.
  EXPECT_EQ(disk.after_reboot(0, kCut), (Files{{"/f/a", "abc"}}));
}

TEST(DurableFileSystem, WritesAreSeenAtOnceAndNamedOnlyWhenDurable) {
  CrashDisk disk(Files{{"/f/source", "text"}, {"/f/out", "old"}});
  DurableFileSystem fs(disk);
  write_bytes(fs, "/f/out", "new");
  fs.remove("/f/source");
  EXPECT_EQ(fs.read("/f/out"), "new");
  EXPECT_FALSE(fs.exists("/f/source"));
  EXPECT_THROW(fs.read("/f/source"), FileError);
  // Until commit the disk still holds the old content and the removed file, though fs already
  // reads the new state.
  EXPECT_EQ(disk.files().at("/f/out"), "old");  // not yet named
  EXPECT_EQ(disk.files().count("/f/source"), 1u);
  fs.commit();
  EXPECT_EQ(disk.files(), (Files{{"/f/out", "new"}}));
  // After commit the new content holds even across a reboot that drops unflushed data.
  EXPECT_EQ(disk.after_reboot(0, kDropped).at("/f/out"), "new");
}

// A failure commits what came before it, so that a failed run leaves what
// it would have left writing each file in place at once; what was written
// and removed within the run never shows.
TEST(DurableFileSystem, AFailureFirstCommitsWhatCameBefore) {
  CrashDisk disk;
  DurableFileSystem fs(disk);
  write_bytes(fs, "/f/source", "text");
  EXPECT_EQ(fs.read("/f/source"), "text");
  fs.remove("/f/source");
  write_bytes(fs, "/f/first", "1");
  EXPECT_THROW(fs.write("/f/second",
                        [](OutputFile& out) {
                          out.write("half");
                          throw FileError("write", "/f/second", "No space left on device");
                        }),
               FileError);
  // Neither the source, written and then removed, nor the half of the second file reaches the
  // disk; only the file finished before the failure does.
  EXPECT_EQ(disk.files(), (Files{{"/f/first", "1"}}));
  EXPECT_THROW(fs.remove("/f/missing"), FileError);
}

TEST(DurableFileSystem, AnUncommittedRunLeavesNothingAndStaleTemporariesGo) {
  CrashDisk disk(Files{{"/f/.brevanto-12-0.tmp", "stale"},
                       {"/f/.a.12.0.tmp", "someone else's"},
                       {"/g/.brevanto-12-0.tmp", "another folder's"}});
  {
    DurableFileSystem fs(disk);
    // Only the temporary in the program's own pattern and in the folder of a listed target goes;
    // "/f/.a.12.0.tmp" has another pattern and the "/g" one lies in another folder.
    fs.remove_stale_temporaries({"/f/a"});
    write_bytes(fs, "/f/a", "never named");
  }
  // The run ends without commit, so the temporary of "/f/a" goes with fs and no "/f/a" is ever
  // named.
  EXPECT_EQ(disk.files(), (Files{{"/f/.a.12.0.tmp", "someone else's"},
                                 {"/g/.brevanto-12-0.tmp", "another folder's"}}));
}

TEST(DurableFileSystem, TemporaryNames) {
  struct Case {
    const char* name;
    bool temporary;
  };
  // As these cases show, a temporary name is ".brevanto-", digits, "-", digits and ".tmp" with
  // nothing after; a missing or non-digit number or another shape does not count.
  for (const Case& c : {Case{".brevanto-123-4.tmp", true}, Case{".brevanto-1-0.tmp", true},
                        Case{"a.dat", false}, Case{".brevanto-.tmp", false},
                        Case{".brevanto-12.tmp", false}, Case{".brevanto-x-1.tmp", false},
                        Case{".a.dat.1.1.tmp", false}, Case{".brevanto-1-1.tmp.x", false}}) {
    EXPECT_EQ(is_temporary(c.name), c.temporary) << c.name;
  }
}

}  // namespace
}  // namespace brevanto

// The Windows file system and folder lock, run under Wine in the cross build.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/folder_lock.h"
#include "platform/paths.h"
#include "platform/windows_file_system.h"
#include "platform/windows_text.h"
#include "tool/tool_run.h"

namespace brevanto {
namespace {

// The message of the FileError that `operation` throws.
std::string failure_of(const std::function<void()>& operation) {
  // Runs the operation and returns the message of its FileError, or "no failure" when none is
  // thrown, so a missing refusal shows as a mismatch of text.
  try {
    operation();
  } catch (const FileError& e) {
    return e.what();
  }
  return "no failure";
}

class WindowsFileSystemTest : public ::testing::Test {
 protected:
  // join_path puts the system's separator between folder and name.
  std::string path(const std::string& name) const { return join_path(folder_.path(), name); }
  // The names in the folder, as the system lists them.
  std::vector<std::wstring> names() const {
    std::vector<std::wstring> out;
    // widen turns the UTF-8 path into the wide form, so names with accents are listed as the
    // system stores them.
    for (const auto& entry : std::filesystem::directory_iterator(widen(folder_.path()))) {
      out.push_back(entry.path().filename().wstring());
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  std::string content(const std::string& name) const {
    // Read through the standard library on a wide path, apart from the file system under test.
    return read_file(std::filesystem::path(widen(path(name))));
  }

  ScratchFolder folder_;
  // Declared after folder_, so the folder exists before the file system is made.
  std::unique_ptr<FileSystem> fs_ = make_real_file_system();
};

TEST_F(WindowsFileSystemTest, WritesWholeFilesUnderUnicodeNamesAndLeavesNoTemporary) {
  // A scenario name in Windows-1252 reaches the system as the same characters.
  const std::string name = file_name_text("Citt\xe0_\xe8") + ".dat";
  // The Windows-1252 bytes 0xE0 and 0xE8 each become their two-byte UTF-8 form.
  EXPECT_EQ(name, "Citt\xc3\xa0_\xc3\xa8.dat");
  write_bytes(*fs_, path(name), std::string(100000, 'x'));
  // Replacing 100000 bytes with five checks that nothing of the longer file remains.
  write_bytes(*fs_, path(name), "short");
  fs_->write(path("pieces.dat"), [](OutputFile& out) {
    out.write_at(4, "world");
    out.write_at(0, "hi, ");
  });
  fs_->commit();
  // Only the two outputs are listed after commit: no temporary is left behind.
  EXPECT_EQ(names(), (std::vector<std::wstring>{L"Citt\u00e0_\u00e8.dat", L"pieces.dat"}));
  EXPECT_EQ(fs_->read(path(name)), "short");
  EXPECT_EQ(content("pieces.dat"), "hi, world");
  EXPECT_TRUE(fs_->exists(path(name)));
  // The folder exists but is not a file, so exists answers false.
  EXPECT_FALSE(fs_->exists(folder_.path()));
  fs_->remove(path(name));
  fs_->commit();
  EXPECT_FALSE(fs_->exists(path(name)));
}

TEST_F(WindowsFileSystemTest, AReadOnlyFileIsNotReplaced) {
  write_bytes(*fs_, path("kept.dat"), "old");
  fs_->commit();
  // The read-only attribute is set by a system call directly, outside the file system under test.
  SetFileAttributesW(widen(path("kept.dat")).c_str(), FILE_ATTRIBUTE_READONLY);
  try {
    write_bytes(*fs_, path("kept.dat"), "new");
    ADD_FAILURE() << "a read-only file was replaced";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()), "cannot replace '" + path("kept.dat") + "': read-only file");
  }
  // The attribute is cleared again, so the file is back to normal for the rest of the test.
  SetFileAttributesW(widen(path("kept.dat")).c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(content("kept.dat"), "old");
  EXPECT_EQ(names(), std::vector<std::wstring>{L"kept.dat"});
}

// Another program holding a file without sharing it (the simulator with the
// scenario loaded) is named as such, for every operation, and the file keeps
// its content.
TEST_F(WindowsFileSystemTest, AFileHeldByAnotherProgramIsReportedAsSuch) {
  write_bytes(*fs_, path("held.dat"), "old");
  fs_->commit();
  // A share mode of 0 lets no other handle open the file while held stays open.
  HANDLE held = CreateFileW(widen(path("held.dat")).c_str(), GENERIC_READ, 0, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  // Without the handle the file is not held and the checks below would mean nothing, so the test
  // stops here.
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  // Each refusal ends with this reason after the quoted path.
  const std::string reason = "': " + std::string(kHeldByAnotherProgram);
  // Each operation in a run of its own, which ends when its changes land.
  const auto run = [](const std::function<void(FileSystem&)>& operation) {
    // A fresh real file system per operation, so a refusal in one leaves no pending change for the
    // next.
    return failure_of([&] {
      auto fs = make_real_file_system();
      operation(*fs);
      fs->commit();
    });
  };
  EXPECT_EQ(run([&](FileSystem& fs) { write_bytes(fs, path("held.dat"), "new"); }),
            "cannot replace '" + path("held.dat") + reason);
  EXPECT_EQ(run([&](FileSystem& fs) { fs.read(path("held.dat")); }),
            "cannot open '" + path("held.dat") + reason);
  EXPECT_EQ(run([&](FileSystem& fs) { fs.remove(path("held.dat")); }),
            "cannot delete '" + path("held.dat") + reason);
  // Only once the handle is closed can the content be read and checked unchanged.
  CloseHandle(held);
  EXPECT_EQ(content("held.dat"), "old");
  EXPECT_EQ(names(), std::vector<std::wstring>{L"held.dat"});
}

TEST_F(WindowsFileSystemTest, AFailedWriteRemovesItsTemporary) {
  write_bytes(*fs_, path("a.dat"), "old");
  fs_->commit();
  EXPECT_THROW(fs_->write(path("a.dat"),
                          [](OutputFile& out) {
                            // Four bytes go out before the failure is thrown.
                            out.write("part");
                            throw FileError("write", "a.dat", "disk full");
                          }),
               FileError);
  EXPECT_EQ(content("a.dat"), "old");
  // The listing shows that the temporary was removed.
  EXPECT_EQ(names(), std::vector<std::wstring>{L"a.dat"});
}

// Only regular files are read or replaced: a folder and a device say what they are.
TEST_F(WindowsFileSystemTest, FoldersAndDevicesAreNoInputsOrOutputs) {
  // A folder with a file-like name, so only its kind tells it apart.
  std::filesystem::create_directory(widen(path("folder.dat")));
  EXPECT_EQ(failure_of([&] { fs_->read(path("folder.dat")); }),
            "cannot open '" + path("folder.dat") + "': it is a folder, not a regular file");
  EXPECT_EQ(failure_of([&] { write_bytes(*fs_, path("folder.dat"), "x"); }),
            "cannot replace '" + path("folder.dat") + "': it is a folder, not a regular file");
  // NUL is the Windows null device, reported as a character device.
  EXPECT_EQ(failure_of([&] { fs_->read("NUL"); }),
            "cannot open 'NUL': it is a character device, not a regular file");
  // The refused write left no temporary next to the folder.
  EXPECT_EQ(names(), std::vector<std::wstring>{L"folder.dat"});
}

TEST(WindowsPaths, NamesAreJoinedWithBackslashAndTheExecutableFolderHoldsTheProgram) {
  EXPECT_EQ(join_path("C:\\Giochi", "Brevanto_linea.dat"), "C:\\Giochi\\Brevanto_linea.dat");
  const std::string folder = executable_folder();
  // The folder reported must hold this test program's own executable, test_platform.exe.
  EXPECT_TRUE(std::filesystem::exists(widen(join_path(folder, "test_platform.exe")))) << folder;
}

TEST(WindowsFolderLock, EverySpellingOfAFolderIsOneLock) {
  // Case of the drive and names, forward slashes and a trailing separator make no difference.
  EXPECT_EQ(folder_lock_name("C:\\Giochi\\Linea"), folder_lock_name("c:/giochi/LINEA/"));
  // A "." component names the same folder.
  EXPECT_EQ(folder_lock_name("C:\\Giochi\\Linea"), folder_lock_name("C:\\Giochi\\.\\Linea"));
  // A name that only starts like another gives another lock.
  EXPECT_NE(folder_lock_name("C:\\Giochi\\Linea"), folder_lock_name("C:\\Giochi\\Linea2"));
}

TEST(WindowsFolderLock, ASecondRunWaitsUntilTheFirstEnds) {
  ScratchFolder folder;
  std::atomic<bool> told{false}, got{false};
  // Held in a unique_ptr so the test can release it at a chosen moment with reset.
  auto first = std::make_unique<FolderLock>(folder.path(), [] {});
  std::thread second([&] {
    // Another spelling of the same folder, so this blocks; the callback sets told, which the test
    // expects while got is still false.
    FolderLock lock(folder.path() + "\\.", [&] { told = true; });
    got = true;
  });
  // 1.5 seconds gives the second thread time to reach the lock and report that it waits.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_TRUE(told);
  EXPECT_FALSE(got);
  // Releasing the first lock lets the second thread take it, set got and end, so join returns.
  first.reset();
  second.join();
  EXPECT_TRUE(got);
}

}  // namespace
}  // namespace brevanto

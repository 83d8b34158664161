// An install on the real disk where a compiled file's name is taken by
// something that must not be written through, or where the disk fills up.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "startup/install_faults.h"
#include "support/support.h"

namespace brevanto {
namespace {

namespace fsys = std::filesystem;
using testing::complete_install;
using testing::install;
using testing::InstallRun;

// Writes `bytes` in binary mode through a temporary stream, which is closed at the end of the
// statement, so the file is whole before the next line changes its mode or links to it.
void spit(const fsys::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Each test gets a fresh "scenario" folder inside its own scratch folder and a real file system,
// and the in-process installer writes into that folder.
class DiskFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    // root_ is already set here because scratch_ is declared before it, and members are
    // initialised in declaration order.
    folder_ = root_ / "scenario";
    fsys::create_directory(folder_);
    fs_ = make_real_file_system();
  }
  void TearDown() override {
    // Runs only when the full-disk test really mounted its tmpfs. It unmounts before the members,
    // scratch_ included, are destroyed, so the folder is back on the real disk by then.
    if (mounted_) std::system(("umount '" + folder_.string() + "'").c_str());
  }

  // Runs the whole installer in process on the real file system, catching its status, standard
  // output and error output.
  InstallRun install_here() { return install(*fs_, folder_.string()); }

  // The message of a refusal of `operation` on the file `name` of the folder.
  std::string refusal(const std::string& operation, const std::string& name,
                      const std::string& reason) const {
    // Builds the exact line the installer prints. For example, refusal("replace", "x.sim",
    // "read-only file") gives "brevanto: cannot replace '<folder>/x.sim': read-only file" and a
    // newline.
    return "brevanto: cannot " + operation + " '" + (folder_ / name).string() + "': " + reason +
           "\n";
  }

  std::set<std::string> names() const {
    std::set<std::string> out;
    // Only the folder's direct entries, by file name; a set, so the order of listing does not
    // matter.
    for (const auto& entry : fsys::directory_iterator(folder_)) out.insert(entry.path().filename());
    return out;
  }

  // Each of `names` holds what a complete install writes, and nothing else
  // lies in the folder but `others`: no temporary in particular.
  void expect_complete(const std::set<std::string>& complete,
                       const std::set<std::string>& others = {}) const {
    std::set<std::string> all = complete;
    // The expected names are the complete files plus the allowed leftovers, so any extra entry (a
    // temporary, a source) fails the equality.
    all.insert(others.begin(), others.end());
    EXPECT_EQ(names(), all);
    for (const std::string& name : complete) {
      // at() throws for a name that a complete install never writes, so `complete` may hold only
      // such names.
      EXPECT_EQ(read_file(folder_ / name), complete_install().at(name)) << name;
    }
  }

  ScratchFolder scratch_;
  fsys::path root_ = scratch_.path(), folder_;
  std::unique_ptr<FileSystem> fs_;
  // Set only after a mount succeeds, so TearDown never unmounts a folder that was not mounted.
  bool mounted_ = false;
};

const std::set<std::string> kDocuments{"Brevanto_L47100_note.txt",
                                       "Brevanto_L47100_rallentamenti.txt",
                                       "Brevanto_L47100_scheda_treno.txt"};

// The three documents plus `more`; a name already among them collapses into one entry.
std::set<std::string> documents_and(std::initializer_list<std::string> more) {
  std::set<std::string> out = kDocuments;
  out.insert(more);
  return out;
}

TEST_F(DiskFaults, ADirectoryWhereTheSlotFileGoesStopsTheRunBeforeTheTrackFile) {
  fsys::create_directory(folder_ / "Brevanto_L47100.sim");
  const InstallRun result = install_here();
  EXPECT_EQ(result.status, kExitFileError);
  EXPECT_EQ(result.err,
            refusal("replace", "Brevanto_L47100.sim", "it is a folder, not a regular file"));
  // Left behind: the documents, the geometry file and the untouched directory. No track file and
  // no text source remain.
  expect_complete(documents_and({"Brevanto_linea.dat"}), {"Brevanto_L47100.sim"});
  // Nothing was written inside the directory that held the slot file's name.
  EXPECT_TRUE(fsys::is_empty(folder_ / "Brevanto_L47100.sim"));
}

TEST_F(DiskFaults, AReadOnlyTrackFileIsKeptAndNamed) {
  spit(folder_ / "Brevanto_L47100.dat", "an earlier track");
  ::chmod((folder_ / "Brevanto_L47100.dat").c_str(), 0444);
  const InstallRun result = install_here();
  EXPECT_EQ(result.status, kExitFileError);
  EXPECT_EQ(result.err, refusal("replace", "Brevanto_L47100.dat", "read-only file"));
  expect_complete(documents_and({"Brevanto_linea.dat", "Brevanto_L47100.sim"}),
                  {"Brevanto_L47100.dat"});
  // The refused file keeps its earlier bytes: the install did not truncate it before giving up.
  EXPECT_EQ(read_file(folder_ / "Brevanto_L47100.dat"), "an earlier track");
}

// A writer refused: the run stops there, the sources written before stay.
TEST_F(DiskFaults, AReadOnlyDocumentStopsTheRunBeforeTheBuild) {
  spit(folder_ / "Brevanto_L47100_rallentamenti.txt", "kept");
  ::chmod((folder_ / "Brevanto_L47100_rallentamenti.txt").c_str(), 0444);
  const InstallRun result = install_here();
  EXPECT_EQ(result.status, kExitFileError);
  EXPECT_EQ(result.err, refusal("replace", "Brevanto_L47100_rallentamenti.txt", "read-only file"));
  // Left behind: both text sources and the one document written before the refused one. The build
  // never ran, so the sources were not consumed.
  expect_complete({"Brevanto_linea.txt", "Brevanto_L47100-.txt", "Brevanto_L47100_note.txt"},
                  {"Brevanto_L47100_rallentamenti.txt"});
  EXPECT_EQ(read_file(folder_ / "Brevanto_L47100_rallentamenti.txt"), "kept");
}

TEST_F(DiskFaults, ASymbolicLinkIsReplacedAndWhatItPointsToLeftAlone) {
  spit(root_ / "elsewhere.dat", "not ours");
  // The track file's name is a link that points out of the folder, to a file the install must not
  // write through.
  fsys::create_symlink(root_ / "elsewhere.dat", folder_ / "Brevanto_L47100.dat");
  const InstallRun result = install_here();
  EXPECT_EQ(result.status, kExitOk) << result.err;
  // The link itself was replaced by a regular file holding the complete track file.
  EXPECT_FALSE(fsys::is_symlink(folder_ / "Brevanto_L47100.dat"));
  expect_complete(
      documents_and({"Brevanto_linea.dat", "Brevanto_L47100.sim", "Brevanto_L47100.dat"}));
  EXPECT_EQ(read_file(root_ / "elsewhere.dat"), "not ours");
}

// A tmpfs with room for the texts but not for the geometry file.
TEST_F(DiskFaults, AFullDiskStopsAtTheGeometryFileAndLeavesNoTemporary) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
  const std::string mount = "mount -t tmpfs -o size=64k tmpfs '" + folder_.string() + "'";
  // Mount errors are silenced; any failure to mount skips the test rather than failing it.
  if (std::system((mount + " 2>/dev/null").c_str()) != 0) GTEST_SKIP() << "cannot mount here";
  mounted_ = true;
  const InstallRun result = install_here();
  EXPECT_EQ(result.status, kExitFileError);
  // The refusal reports the write of the geometry file, with the system's out-of-space text as its
  // reason.
  EXPECT_EQ(result.err, refusal("write", "Brevanto_linea.dat", "No space left on device"));
  // Only the three documents remain: the sources were consumed by the build, no other compiled
  // file stayed, and no partial temporary was left.
  expect_complete(kDocuments);
}

}  // namespace
}  // namespace brevanto

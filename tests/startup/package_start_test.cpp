// The installer's start in memory: its own executable decides which scenario
// it installs, and one it cannot read installs nothing.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "package/images.h"
#include "platform/memory_file_system.h"
#include "platform/paths.h"
#include "startup/startup.h"

namespace brevanto {
namespace {

// An executable image built by test::elf64; start() treats any bytes past kImage.size() as a
// package tail, so kImage alone stands for the stock installer.
const std::string kImage = test::elf64(1064, {{1, 0, 1000}}, 1000, {{1, 200, 700}});
const std::string kExecutable = join_path("/s", "installer");

// A file of the installer's folder.
std::string in_folder(const std::string& name) {
  return join_path("/s", name);
}

// What one start left behind: the exit status and everything written to the console's two streams.
struct Start {
  int status = 0;
  std::string out, err;
};

// Starts the installer whose executable `fs` holds at kExecutable, read
// through `read` when given; its mark is the one `package` writes for the
// bytes after kImage.
Start start(MemoryFileSystem& fs, const ReadPart& read = {}) {
  std::ostringstream out, err;
  Console console{out, err};
  // Copied by value, so the reader below keeps serving the executable as it was at start, whatever
  // the install then writes into fs.
  const std::string bytes = fs.files()[kExecutable];
  // Reads past the end give "" and substr clips a long read: with 1064 bytes, offset 1000 and
  // length 200 return the last 64.
  const ReadPart from_bytes = [&](uint64_t offset, uint64_t length) {
    return offset >= bytes.size() ? std::string() : bytes.substr(offset, length);
  };
  Start result;
  // Only a file longer than kImage has a tail to take a mark from; the stock image gets a default
  // PackageMark, the same one the damaged-mark test encodes.
  const PackageMark mark = bytes.size() > kImage.size()
                               ? mark_of_tail(std::string_view(bytes).substr(kImage.size()))
                               : PackageMark{};
  // A non-empty `read` replaces the in-memory reader, which lets a test make every read fail.
  result.status =
      start_installer(fs, console, bytes.size(), read ? read : from_bytes, encode_mark(mark), "/s");
  result.out = out.str();
  result.err = err.str();
  return result;
}

// Every path in fs, the executable included, so a test can check both what was installed and that
// nothing else was left.
std::set<std::string> names(MemoryFileSystem& fs) {
  std::set<std::string> all;
  for (const auto& [path, bytes] : fs.files()) all.insert(path);
  return all;
}

// The image alone installs the embedded scenario's six files beside the executable, and no text
// source is left behind.
TEST(PackageStartTest, TheStockInstallerInstallsTheEmbeddedScenario) {
  MemoryFileSystem fs;
  fs.files()[kExecutable] = kImage;
  const Start started = start(fs);
  EXPECT_EQ(started.status, 0) << started.err;
  EXPECT_EQ(started.out, "Attendere\n");
  EXPECT_EQ(names(fs),
            (std::set<std::string>{
                kExecutable, in_folder("Brevanto_L47100.dat"), in_folder("Brevanto_L47100.sim"),
                in_folder("Brevanto_linea.dat"), in_folder("Brevanto_L47100_note.txt"),
                in_folder("Brevanto_L47100_rallentamenti.txt"),
                in_folder("Brevanto_L47100_scheda_treno.txt")}));
}

TEST(PackageStartTest, APackageInstallsItsOwnScenarioWithTheSameRun) {
  MemoryFileSystem fs;
  // The first text yields the "Prova_P1" file names; the empty fifth text still gives a written,
  // empty slowdown file.
  const ScenarioTexts texts{
      "Prova\nP1\n", "[generale]\nlunghezza percorso, 1000\n[fine]\n", "[fine]\n", "note\n", "",
      "scheda\n"};
  fs.files()[kExecutable] = kImage + encode_package_tail(texts);
  const Start started = start(fs);
  EXPECT_EQ(started.out, "Attendere\n");
  // The note is written with CR LF line ends.
  EXPECT_EQ(fs.files()[in_folder("Prova_P1_note.txt")], "note\r\n");
  EXPECT_EQ(fs.files()[in_folder("Prova_P1_rallentamenti.txt")], "");
  EXPECT_EQ(fs.files().count(in_folder("Prova_P1.sim")), 1u);
  // The package's scenario takes the place of the embedded one rather than adding to it.
  EXPECT_EQ(fs.files().count(in_folder("Brevanto_L47100.sim")), 0u);
}

// A mark that is no mark's (a flipped byte of the program) installs nothing.
TEST(PackageStartTest, AnUnreadableMarkInstallsNothing) {
  MemoryFileSystem fs;
  fs.files()[kExecutable] = kImage;
  std::ostringstream out, err;
  Console console{out, err};
  // The default mark with byte 16 overwritten; start_installer is called directly so that this
  // damaged mark is the one it gets.
  std::string mark = encode_mark({});
  mark[16] = 7;
  EXPECT_EQ(start_installer(
                fs, console, kImage.size(),
                [&](uint64_t offset, uint64_t length) {
                  return offset >= kImage.size() ? std::string() : kImage.substr(offset, length);
                },
                mark, "/s"),
            3);
  EXPECT_EQ(err.str(),
            "brevanto: this scenario package is damaged (its package mark is unreadable); "
            "nothing was installed: download it again\n");
  EXPECT_EQ(names(fs), std::set<std::string>{kExecutable});
}

TEST(PackageStartTest, AnExecutableThatCannotBeReadInstallsNothing) {
  MemoryFileSystem fs;
  fs.files()[kExecutable] = kImage;
  // Every read of the executable throws, so the run must stop before it writes anything.
  const Start started = start(fs, [](uint64_t, uint64_t) -> std::string {
    throw FileError("read", kExecutable, "Input/output error");
  });
  EXPECT_EQ(started.status, 3);
  EXPECT_EQ(started.out, "");
  EXPECT_EQ(started.err, "brevanto: cannot read '" + kExecutable + "': Input/output error\n");
  EXPECT_EQ(names(fs), std::set<std::string>{kExecutable});

  std::ostringstream out, err;
  Console console{out, err};
  // rfind at position 0 checks only the prefix, since the system's reason for the failed open
  // follows it.
  EXPECT_EQ(own_scenario("/nonexistent/brevanto", encode_mark({}), console).refused, 3);
  EXPECT_EQ(err.str().rfind("brevanto: cannot open '/nonexistent/brevanto': ", 0), 0u) << err.str();
}

}  // namespace
}  // namespace brevanto

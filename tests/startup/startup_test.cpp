/*
 * Tests run_installer over an in-memory file system whose fault hook logs each operation by bare
 * file name and can make one named write fail. A full run writes the five texts, reads and removes
 * the two sources, then writes the three built files, leaving six files. A failed write stops the
 * run with status 3, keeps the files written before it and runs nothing after.
 */
#include "startup/startup.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/memory_file_system.h"
#include "platform/paths.h"

namespace brevanto {
namespace {

struct InstallerRun {
  int status = -1;
  std::string out, err;
  // Holds no "exists" checks, which the hook leaves out.
  std::vector<std::string> operations;  // "write NAME", "remove NAME", ...
};

InstallerRun install(MemoryFileSystem& fs, const std::string& failing_write = "") {
  InstallerRun run;
  // The hook sees each operation with its path; a returned string makes that operation fail with
  // it as the reason, and nullopt lets it go ahead.
  fs.set_fault([&](const std::string& op, const std::string& path) -> std::optional<std::string> {
    // The part after the last slash or backslash; with neither, npos + 1 wraps to 0 and the whole
    // path is kept.
    const std::string name = path.substr(path.find_last_of("/\\") + 1);
    if (op != "exists") run.operations.push_back(op + " " + name);
    if (op == "write" && name == failing_write) return "Permission denied";
    return std::nullopt;
  });
  std::ostringstream out, err;
  Console console{out, err};
  run.status = run_installer(fs, console, "/scenario");
  run.out = out.str();
  run.err = err.str();
  return run;
}

TEST(StartupTest, WritesTheSourcesAndDocumentsInOrderThenBuilds) {
  MemoryFileSystem fs;
  const InstallerRun run = install(fs);
  EXPECT_EQ(run.status, kExitOk) << run.err;
  EXPECT_EQ(run.out, "Attendere\n");
  EXPECT_EQ(run.err, "");
  const std::vector<std::string> expected{
      "write Brevanto_linea.txt",
      "write Brevanto_L47100-.txt",
      "write Brevanto_L47100_note.txt",
      "write Brevanto_L47100_rallentamenti.txt",
      "write Brevanto_L47100_scheda_treno.txt",
      "read Brevanto_linea.txt",
      "remove Brevanto_linea.txt",
      "read Brevanto_L47100-.txt",
      "remove Brevanto_L47100-.txt",
      "write Brevanto_linea.dat",
      "write Brevanto_L47100.sim",
      "write Brevanto_L47100.dat",
  };
  // Compared whole, so any extra, missing or reordered operation fails the test.
  EXPECT_EQ(run.operations, expected);
  std::vector<std::string> left;
  for (const auto& [path, bytes] : fs.files()) left.push_back(path);
  EXPECT_EQ(left, (std::vector<std::string>{
                      join_path("/scenario", "Brevanto_L47100.dat"),
                      join_path("/scenario", "Brevanto_L47100.sim"),
                      join_path("/scenario", "Brevanto_L47100_note.txt"),
                      join_path("/scenario", "Brevanto_L47100_rallentamenti.txt"),
                      join_path("/scenario", "Brevanto_L47100_scheda_treno.txt"),
                      join_path("/scenario", "Brevanto_linea.dat"),
                  }));
}

TEST(StartupTest, AFileSystemFailureStopsTheRunWithStatusThree) {
  MemoryFileSystem fs;
  const InstallerRun first = install(fs, "Brevanto_linea.txt");
  EXPECT_EQ(first.status, kExitFileError);
  EXPECT_EQ(first.err, "brevanto: cannot write '" + join_path("/scenario", "Brevanto_linea.txt") +
                           "': Permission denied\n");
  // The failing write was the first, so the run left nothing.
  EXPECT_TRUE(fs.files().empty());

  // A failure at a later writer keeps what was written before and runs nothing after.
  MemoryFileSystem later;
  const InstallerRun second = install(later, "Brevanto_L47100_rallentamenti.txt");
  EXPECT_EQ(second.status, kExitFileError);
  EXPECT_EQ(second.operations.back(), "write Brevanto_L47100_rallentamenti.txt");
  // Linea, the service source and the notes were written before the slowdown file failed, and the
  // failure removed none of them.
  EXPECT_EQ(later.files().size(), 3u);
}

}  // namespace
}  // namespace brevanto

// An install on a file system that refuses one operation, runs out of space,
// or loses a text source between writing and reading.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "finish/decoders.h"
#include "startup/install_faults.h"

namespace brevanto {
namespace {

using testing::complete_install;
using testing::install;
using testing::InstallRun;
using testing::name_of;

struct Operation {
  std::string op, path;
};

// The operations of a complete install, in order.
const std::vector<Operation>& install_operations() {
  static const std::vector<Operation> ops = [] {
    std::vector<Operation> seen;
    MemoryFileSystem fs;
    fs.set_fault([&](const std::string& op, const std::string& path) {
      seen.push_back({op, path});
      return std::optional<std::string>{};
    });
    install(fs, "/s");
    return seen;
  }();
  return ops;
}

bool is_text_source(const std::string& path) {
  const ScenarioPaths paths = scenario_paths("/s", embedded_identity());
  return path == paths.line_description || path == paths.service_description;
}

// Every file left must hold what a complete install writes under that name.
void expect_complete(MemoryFileSystem& fs, bool compiled_too = true) {
  for (const auto& [path, bytes] : fs.files()) {
    const std::string name = name_of(path);
    if (!compiled_too && (name.ends_with(".dat") || name.ends_with(".sim"))) continue;
    EXPECT_EQ(bytes, complete_install().at(name)) << name << " is not complete";
  }
}

TEST(MemoryFaults, EachOperationOfAnInstallRefusedInTurn) {
  const std::vector<Operation>& ops = install_operations();
  ASSERT_EQ(ops.size(), 13u);  // five writers, reading and deleting both sources, three files
  for (size_t n = 0; n < ops.size(); ++n) {
    const Operation& failing = ops[n];
    SCOPED_TRACE(failing.op + " " + failing.path);
    MemoryFileSystem fs;
    size_t count = 0;
    fs.set_fault([&](const std::string&, const std::string&) -> std::optional<std::string> {
      if (count++ == n) return "Input/output error";
      return std::nullopt;
    });
    const InstallRun run = install(fs, "/s");
    if (is_text_source(failing.path) && failing.op != "write") {
      // Inside the reading routine a refusal is a run-time failure of the
      // reading: code 25, both sources gone, the build still finishing.
      EXPECT_EQ(run.status, kExitRejected);
      EXPECT_EQ(run.err.rfind("build error 25: ", 0), 0u) << run.err;
      EXPECT_NE(
          run.err.find(": cannot " + failing.op + " '" + failing.path + "': Input/output error\n"),
          std::string::npos)
          << run.err;
      for (const auto& [path, bytes] : fs.files()) EXPECT_FALSE(is_text_source(path)) << path;
      expect_complete(fs, /*compiled_too=*/false);
      continue;
    }
    EXPECT_EQ(run.status, kExitFileError);
    EXPECT_EQ(run.err,
              "brevanto: cannot " + failing.op + " '" + failing.path + "': Input/output error\n");
    // Exactly what the operations before the refused one left, each file complete.
    std::set<std::string> expected;
    for (size_t i = 0; i < n; ++i) {
      if (ops[i].op == "write") expected.insert(ops[i].path);
      if (ops[i].op == "remove") expected.erase(ops[i].path);
    }
    std::set<std::string> left;
    for (const auto& [path, bytes] : fs.files()) left.insert(path);
    EXPECT_EQ(left, expected);
    expect_complete(fs);
  }
}

// Whatever the room, the first file larger than it is refused and every file
// before it is complete.
TEST(MemoryFaults, AFullDiskStopsAtTheFirstFileThatDoesNotFit) {
  std::vector<std::string> writes;
  for (const Operation& o : install_operations()) {
    if (o.op == "write") writes.push_back(o.path);
  }
  std::set<size_t> rooms{0};
  for (const auto& [name, bytes] : complete_install()) rooms.insert(bytes.size() - 1);
  for (size_t room : rooms) {
    SCOPED_TRACE(room);
    MemoryFileSystem fs;
    fs.set_space(room);
    const InstallRun run = install(fs, "/s");
    const auto too_large = std::find_if(writes.begin(), writes.end(), [&](const std::string& p) {
      return complete_install().at(name_of(p)).size() > room;
    });
    ASSERT_NE(too_large, writes.end());
    EXPECT_EQ(run.status, kExitFileError);
    EXPECT_EQ(run.err, "brevanto: cannot write '" + *too_large + "': No space left on device\n");
    EXPECT_EQ(fs.files().count(*too_large), 0u);
    // The sources are gone once the build has read them; everything else stays.
    const bool built = too_large - writes.begin() >= 5;  // after the five writers
    for (auto w = writes.begin(); w != too_large; ++w) {
      EXPECT_EQ(fs.files().count(*w), built && is_text_source(*w) ? 0u : 1u) << *w;
    }
    expect_complete(fs);
  }
}

TEST(MemoryFaults, TheLineDescriptionVanishingBeforeTheBuildLeavesNoCompiledFile) {
  MemoryFileSystem fs;
  const ScenarioPaths paths = scenario_paths("/s", embedded_identity());
  fs.set_fault([&](const std::string& op, const std::string& path) -> std::optional<std::string> {
    if (op == "exists" && path == paths.line_description) fs.files().erase(path);
    return std::nullopt;
  });
  const InstallRun run = install(fs, "/s");
  EXPECT_EQ(run.status, kExitRejected);
  EXPECT_EQ(run.err, "build error 101: the line description does not exist: no file '" +
                         paths.line_description + "'\n");
  // Code 101 deletes nothing: the service description was never read and stays.
  std::set<std::string> left;
  for (const auto& [path, bytes] : fs.files()) left.insert(name_of(path));
  EXPECT_EQ(left, (std::set<std::string>{"Brevanto_L47100-.txt", "Brevanto_L47100_note.txt",
                                         "Brevanto_L47100_rallentamenti.txt",
                                         "Brevanto_L47100_scheda_treno.txt"}));
  expect_complete(fs);
}

TEST(MemoryFaults, TheServiceDescriptionVanishingGivesFilesOfTheLineAlone) {
  MemoryFileSystem fs;
  const ScenarioPaths paths = scenario_paths("/s", embedded_identity());
  fs.set_fault([&](const std::string& op, const std::string& path) -> std::optional<std::string> {
    if (op == "read" && path == paths.service_description) fs.files().erase(path);
    return std::nullopt;
  });
  const InstallRun run = install(fs, "/s");
  EXPECT_EQ(run.status, kExitRejected);
  // The message names the operation, the path and the reason.
  const std::string ending =
      ": cannot read '" + paths.service_description + "': No such file or directory\n";
  ASSERT_GE(run.err.size(), ending.size());
  EXPECT_EQ(run.err.rfind("build error 25: ", 0), 0u) << run.err;
  EXPECT_EQ(run.err.substr(run.err.size() - ending.size()), ending) << run.err;
  EXPECT_EQ(fs.files().count(paths.line_description), 0u);
  EXPECT_EQ(fs.files().count(paths.service_description), 0u);
  expect_complete(fs, /*compiled_too=*/false);
  // The line's boards are in the track file, the service's signals and profile are not.
  const auto track = decode_track_file(fs.files().at(paths.track_file));
  ASSERT_TRUE(track);
  ASSERT_EQ(track->size(), 521u);
  EXPECT_EQ((*track)[171].oggetto, 6);  // a maximum-speed board
  EXPECT_EQ((*track)[29].oggetto, 0);   // where the first signal would stand
  EXPECT_EQ((*track)[100].velocita, 0);
  EXPECT_EQ(fs.files().at(paths.geometry_file), complete_install().at("Brevanto_linea.dat"));
}

}  // namespace
}  // namespace brevanto

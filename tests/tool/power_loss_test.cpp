// `scenario-tool build` with the power lost at every one of its operations,
// over the sources alone and over the sources and an earlier build's files.
#include "power_loss.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/memory_file_system.h"
#include "sources/text_writer.h"
#include "tool/commands.h"

namespace brevanto {
namespace {

using testing::Files;

const std::string kFolder = "/work";
const ScenarioPaths kPaths = scenario_paths(kFolder, embedded_identity());

void build_on_disk(FileSystem& fs) {
  std::ostringstream out, err;
  const int status = build_command_on(
      fs, {"--dir", kFolder, "--name", "Brevanto", "--code", "L47100", "--delete-sources"}, out,
      err);
  EXPECT_EQ(status, 0) << err.str();
}

Files sources() {
  MemoryFileSystem memory;
  dati_linea(memory, kPaths);
  dati_treno(memory, kPaths);
  return Files(memory.files().begin(), memory.files().end());
}

Files built(const Files& before) {
  CrashDisk disk(before);
  {
    DurableFileSystem fs(disk);
    build_on_disk(fs);
  }
  return disk.files();
}

void power_loss_everywhere(const Files& before) {
  const Files after = built(before);
  ASSERT_EQ(after.size(), 3u);
  const std::vector<std::string> names{kPaths.line_description, kPaths.service_description,
                                       kPaths.geometry_file, kPaths.slot_file, kPaths.track_file};
  testing::crash_everywhere(before, names, build_on_disk, [&](const Files& rebooted) {
    // The author's sources go only once what was built from them is durable.
    if (rebooted.count(kPaths.line_description) && rebooted.count(kPaths.service_description)) {
      return;
    }
    for (const std::string& compiled :
         {kPaths.geometry_file, kPaths.slot_file, kPaths.track_file}) {
      const auto it = rebooted.find(compiled);
      ASSERT_NE(it, rebooted.end()) << compiled;
      EXPECT_EQ(it->second, after.at(compiled)) << compiled;
    }
  });
}

TEST(PowerLoss, AtEveryOperationOfABuild) {
  power_loss_everywhere(sources());
}

TEST(PowerLoss, AtEveryOperationOfABuildOverAnEarlierOne) {
  Files before = sources();
  for (const auto& [path, bytes] : built(sources())) before[path] = bytes;
  power_loss_everywhere(before);
}

}  // namespace
}  // namespace brevanto

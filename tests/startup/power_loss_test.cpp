// The install with the power lost at every one of its operations, over an
// empty folder and over the complete files of an earlier install.
#include "power_loss.h"

#include <gtest/gtest.h>

#include "startup/install_faults.h"

namespace brevanto {
namespace {

using testing::Files;

const std::string kFolder = "/scenario";

std::vector<std::string> install_names() {
  const ScenarioPaths p = scenario_paths(kFolder, embedded_identity());
  return {p.line_description, p.service_description, p.train_card, p.slowdown_order, p.notes,
          p.geometry_file,    p.slot_file,           p.track_file};
}

void install_on(FileSystem& fs) {
  const testing::InstallRun run = testing::install(fs, kFolder);
  EXPECT_EQ(run.status, kExitOk) << run.err;
}

// The six files a complete install leaves, by path.
Files complete_files() {
  CrashDisk disk;
  {
    DurableFileSystem fs(disk);
    install_on(fs);
  }
  EXPECT_EQ(disk.files().size(), 6u);
  return disk.files();
}

void power_loss_everywhere(const Files& before) {
  const Files complete = complete_files();
  const size_t operations =
      testing::crash_everywhere(before, install_names(), install_on, [&](const Files& rebooted) {
        // The next install, in whatever the power loss left, ends complete.
        CrashDisk disk(rebooted);
        {
          DurableFileSystem fs(disk);
          fs.remove_stale_temporaries(install_names());
          install_on(fs);
        }
        EXPECT_EQ(disk.files(), complete);
      });
  EXPECT_GT(operations, 30u);
}

TEST(PowerLoss, AtEveryOperationOfAnInstallIntoAnEmptyFolder) {
  power_loss_everywhere({});
}

TEST(PowerLoss, AtEveryOperationOfAnInstallOverAnEarlierOne) {
  power_loss_everywhere(complete_files());
}

}  // namespace
}  // namespace brevanto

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

// A disk that refuses each operation in turn (a failed flush among them):
// the run stops with status 3 and one line naming the operation, leaves no
// temporary, and every name whole.
TEST(DiskFailures, EachOperationOfAnInstallRefusedInTurn) {
  const Files complete = complete_files();
  // A run stopped by a failure may leave the text sources written before it.
  Files written;
  for (const auto& [name, bytes] : testing::complete_install())
    written[join_path(kFolder, name)] = bytes;
  for (const Files& before : {Files{}, complete}) {
    for (size_t k = 1;; ++k) {
      CrashDisk disk(before);
      disk.refuse_at(k, "Input/output error");
      testing::InstallRun run;
      {
        DurableFileSystem fs(disk);
        run = testing::install(fs, kFolder);
      }
      if (k > disk.operations()) break;  // nothing was refused: every operation has had its turn
      if (run.status == kExitOk) {
        // Only a temporary's clean-up was refused, and it has no name to leave.
        EXPECT_EQ(disk.files(), complete) << "operation " << k;
        continue;
      }
      EXPECT_EQ(run.status, kExitFileError) << "operation " << k;
      EXPECT_TRUE(run.err.starts_with("brevanto: cannot ")) << run.err;
      EXPECT_TRUE(run.err.ends_with(": Input/output error\n")) << run.err;
      EXPECT_TRUE(testing::whole(before, written, disk.files(), install_names())) << run.err;
      for (const auto& [path, bytes] : disk.files()) {
        EXPECT_TRUE(written.count(path)) << path << " left by a refusal at operation " << k;
      }
    }
  }
}

}  // namespace
}  // namespace brevanto

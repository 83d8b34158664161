#pragma once
// Runs a whole run on a CrashDisk with the power lost at every operation in
// turn, and checks what every reboot may find: each name holds its complete
// content from before the run or its complete content after it, and is
// missing only where it was missing before or after; nothing else lies in
// the folder but temporaries of those names, and the next run's clean-up
// removes them all.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/crash_disk.h"
#include "platform/durable_file_system.h"
#include "platform/paths.h"

namespace brevanto::testing {

using Files = std::map<std::string, std::string>;
using Run = std::function<void(FileSystem&)>;

inline std::string base_name(const std::string& path) {
  return path.substr(last_separator(path) + 1);
}

// Whether `found` is a state the promise allows between `before` and `after`.
inline ::testing::AssertionResult whole(const Files& before, const Files& after, const Files& found,
                                        const std::vector<std::string>& names) {
  std::set<std::string> seen;
  for (const auto& [path, bytes] : found) {
    bool ours = false;
    for (const std::string& name : names) {
      if (path == name || is_temporary(base_name(path))) ours = true;
    }
    if (!ours) return ::testing::AssertionFailure() << "a stranger appeared: " << path;
  }
  for (const std::string& name : names) {
    const auto old_it = before.find(name), new_it = after.find(name), it = found.find(name);
    if (it == found.end()) {
      if (old_it != before.end() && new_it != after.end()) {
        return ::testing::AssertionFailure() << name << " vanished";
      }
      continue;
    }
    const bool is_old = old_it != before.end() && it->second == old_it->second;
    const bool is_new = new_it != after.end() && it->second == new_it->second;
    if (!is_old && !is_new) {
      return ::testing::AssertionFailure()
             << name << " holds " << it->second.size() << " bytes, neither old nor new";
    }
  }
  return ::testing::AssertionSuccess();
}

// The files of `disk` once a run's clean-up of stale temporaries has run.
inline Files cleaned(const Files& files, const std::vector<std::string>& names) {
  CrashDisk disk(files);
  DurableFileSystem(disk).remove_stale_temporaries(names);
  return disk.files();
}

// Loses the power at every operation of `run` over `before` in turn; calls
// `check` with every state a reboot may find, after the clean-up of stale
// temporaries. Returns the number of operations of a whole run.
inline size_t crash_everywhere(const Files& before, const std::vector<std::string>& names,
                               const Run& run,
                               const std::function<void(const Files&)>& check = {}) {
  CrashDisk whole_run(before);
  {
    DurableFileSystem fs(whole_run);
    run(fs);
  }
  const Files after = whole_run.files();
  for (size_t k = 1; k <= whole_run.operations(); ++k) {
    CrashDisk disk(before);
    disk.lose_power_at(k);
    try {
      DurableFileSystem fs(disk);
      run(fs);
      ADD_FAILURE() << "the power loss at operation " << k << " did not stop the run";
    } catch (const PowerLoss&) {
    }
    for (size_t changes = 0; changes <= disk.unflushed_name_changes(); ++changes) {
      for (CrashDisk::Loss loss :
           {CrashDisk::Loss::kUnflushedDropped, CrashDisk::Loss::kUnflushedCut}) {
        const Files found = disk.after_reboot(changes, loss);
        EXPECT_TRUE(whole(before, after, found, names))
            << "power lost at operation " << k << " of " << whole_run.operations() << ", "
            << changes << " name changes kept";
        const Files next = cleaned(found, names);
        for (const auto& [path, bytes] : next) {
          EXPECT_TRUE(std::find(names.begin(), names.end(), path) != names.end())
              << path << " left after the clean-up";
        }
        if (check) check(next);
      }
    }
  }
  return whole_run.operations();
}

}  // namespace brevanto::testing

// The built installer run as processes: two at once in one folder, one held
// up by another's lock, and runs ended by signals at random moments.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "startup/install_faults.h"
#include "support/support.h"

namespace brevanto {
namespace {

namespace fsys = std::filesystem;
using Clock = std::chrono::steady_clock;

class ConcurrentRuns : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = root_ / "scenario";
    fsys::create_directory(folder_);
    fsys::copy_file(fsys::path(BREVANTO_BIN_DIR) / "brevanto", folder_ / "brevanto");
  }
  // Starts the installer with its standard error going to `err`.
  pid_t start(const std::string& err) const {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, (root_ / err).c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string program = (folder_ / "brevanto").string();
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }

  static int wait_for(pid_t pid) {
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    return raw;
  }

  // The names of the folder, the installer aside.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& entry : fsys::directory_iterator(folder_)) {
      if (entry.path().filename() != "brevanto") out.push_back(entry.path().filename());
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  // Every file of the folder holds what a complete install writes there;
  // temporaries are counted, not judged.
  ::testing::AssertionResult whole(size_t& temporaries) const {
    temporaries = 0;
    for (const std::string& name : names()) {
      if (name[0] == '.') {
        ++temporaries;
        continue;
      }
      const auto it = testing::complete_install().find(name);
      if (it == testing::complete_install().end()) {
        return ::testing::AssertionFailure() << "a stranger: " << name;
      }
      if (read_file(folder_ / name) != it->second) return ::testing::AssertionFailure() << name;
    }
    return ::testing::AssertionSuccess();
  }

  void expect_complete() const {
    size_t temporaries = 0;
    EXPECT_TRUE(whole(temporaries));
    EXPECT_EQ(temporaries, 0u);
    EXPECT_EQ(names().size(), 6u);
  }

  void clear() const {
    for (const std::string& name : names()) fsys::remove(folder_ / name);
  }

  ScratchFolder scratch_;
  fsys::path root_ = scratch_.path(), folder_;
};

TEST_F(ConcurrentRuns, TwoInstallersStartedTogetherBothEndWell) {
  for (int pair = 0; pair < 16; ++pair) {
    if (pair % 2 == 0) clear();
    const pid_t first = start("err1"), second = start("err2");
    EXPECT_EQ(wait_for(first), 0) << read_file(root_ / "err1");
    EXPECT_EQ(wait_for(second), 0) << read_file(root_ / "err2");
    expect_complete();
    if (HasFailure()) return;
  }
}

TEST_F(ConcurrentRuns, ARunWaitsForTheLockAndSaysSo) {
  const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  const pid_t run = start("err");
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  int raw = 0;
  EXPECT_EQ(::waitpid(run, &raw, WNOHANG), 0) << "the run did not wait";
  EXPECT_EQ(read_file(root_ / "err"),
            "brevanto: waiting for another run in '" + folder_.string() + "' to end\n");
  EXPECT_TRUE(names().empty());
  ::close(fd);
  EXPECT_EQ(wait_for(run), 0);
  expect_complete();
}

// How long one install takes here, to aim the signals inside it.
std::chrono::microseconds one_run(const std::function<pid_t()>& start) {
  const auto begin = Clock::now();
  ::waitpid(start(), nullptr, 0);
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - begin);
}

TEST_F(ConcurrentRuns, RunsEndedBySignalsAtRandomMomentsLeaveNoHalfFile) {
  const auto span = one_run([&] { return start("err"); });
  std::mt19937 random(14);
  const int signals[] = {SIGINT, SIGTERM, SIGHUP, SIGKILL};
  int ended_by_signal = 0;
  for (int i = 0; i < 40; ++i) {
    if (i % 3 == 0) clear();
    const int signal = signals[i % 4];
    const pid_t run = start("err");
    std::this_thread::sleep_for(std::chrono::microseconds(random() % (span.count() * 3 / 2 + 1)));
    ::kill(run, signal);
    const int raw = wait_for(run);
    if (WIFSIGNALED(raw)) {
      ++ended_by_signal;
      EXPECT_EQ(WTERMSIG(raw), signal);
    } else {
      EXPECT_EQ(WEXITSTATUS(raw), 0);
    }
    size_t temporaries = 0;
    EXPECT_TRUE(whole(temporaries)) << "signal " << signal << " after run " << i;
    // Only a killed run may leave one: the temporary it was renaming.
    EXPECT_LE(temporaries, signal == SIGKILL ? 1u : 0u) << "signal " << signal;
    if (HasFailure()) return;
  }
  EXPECT_GT(ended_by_signal, 10);
  // The next run removes whatever a killed run left.
  EXPECT_EQ(wait_for(start("err")), 0);
  expect_complete();
}

}  // namespace
}  // namespace brevanto

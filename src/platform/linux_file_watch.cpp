#include "platform/file_watch.h"

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace brevanto {
namespace {

constexpr std::chrono::milliseconds kPollingPeriod{100};
// Editors save in several steps (write, rename, change of mode): the steps
// of one save arrive within this time and are taken as one change.
constexpr std::chrono::milliseconds kSettle{10};
// What happens to the folder's files, and to the folder itself: a folder
// deleted or moved away takes its watch with it.
constexpr uint32_t kWatched = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                              IN_MODIFY | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;

}  // namespace

FileWatch::FileWatch(std::string folder, std::vector<std::string> names, bool force_polling)
    : folder_(std::move(folder)), names_(std::move(names)) {
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  // A signal ignored is discarded even while blocked, and a shell starts a
  // background job with interrupts ignored: back to the default, so that
  // they reach the signal descriptor.
  signal(SIGINT, SIG_DFL);
  signal(SIGTERM, SIG_DFL);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  signal_fd_ = signalfd(-1, &stop, SFD_CLOEXEC | SFD_NONBLOCK);
  if (!force_polling) {
    notify_fd_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (notify_fd_ >= 0 && !rewatch()) {
      close(notify_fd_);
      notify_fd_ = -1;
    }
  }
  last_ = stamps();
}

FileWatch::~FileWatch() {
  if (notify_fd_ >= 0) close(notify_fd_);
  if (signal_fd_ >= 0) close(signal_fd_);
}

std::vector<FileWatch::Stamp> FileWatch::stamps() const {
  std::vector<Stamp> result;
  for (const std::string& name : names_) {
    struct stat st {};
    Stamp s;
    if (stat((folder_ + "/" + name).c_str(), &st) == 0) {
      s.size = st.st_size;
      s.changed_ns = st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
    }
    result.push_back(s);
  }
  return result;
}

bool FileWatch::rewatch() {
  watch_ = inotify_add_watch(notify_fd_, folder_.c_str(), kWatched);
  return watch_ >= 0;
}

// Reads the pending notifications; true when one names a watched file or
// says the folder itself went away (its watch is then dropped, and taken up
// again on the folder of that name once there is one).
bool FileWatch::notified_change() {
  alignas(inotify_event) char buffer[8192];
  bool changed = false;
  for (;;) {
    const ssize_t n = read(notify_fd_, buffer, sizeof buffer);
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      const std::string name = event->len > 0 ? std::string(event->name) : std::string();
      if (std::find(names_.begin(), names_.end(), name) != names_.end()) changed = true;
      if (event->wd == watch_ && (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED))) {
        inotify_rm_watch(notify_fd_, watch_);  // a folder moved away is no longer the one named
        watch_ = -1;
        changed = true;
      }
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return changed;
}

FileWatch::Event FileWatch::wait(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return Event::kTimeout;
    pollfd fds[2] = {{signal_fd_, POLLIN, 0}, {notify_fd_, POLLIN, 0}};
    // Without its folder the watch looks for a new one a few times a second.
    const bool folder_lost = !polling() && watch_ < 0;
    const auto slice = polling() || folder_lost ? std::min(left, kPollingPeriod) : left;
    const int ready = poll(fds, polling() ? 1 : 2, static_cast<int>(slice.count()));
    if (ready > 0 && (fds[0].revents & POLLIN)) return Event::kStop;
    bool changed = false;
    if (polling()) {
      changed = stamps() != last_;
    } else if (folder_lost) {
      changed = rewatch();
    } else if (ready > 0 && (fds[1].revents & POLLIN)) {
      changed = notified_change();
    }
    if (!changed) continue;
    // Let the rest of one save arrive, then take it all as one change.
    poll(fds, 0, static_cast<int>(kSettle.count()));
    if (!polling()) notified_change();
    last_ = stamps();
    return Event::kChanged;
  }
}

}  // namespace brevanto

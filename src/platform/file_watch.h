#pragma once
// Waiting for a change to a few files of one folder, or for the user to stop
// the program (an interrupt or a termination signal). The folder is watched
// through the kernel's notifications where they work, otherwise by looking at
// each file's size and time of change a few times a second.
#include <chrono>
#include <string>
#include <vector>

namespace brevanto {

class FileWatch {
 public:
  // Watches the files `names` of `folder`; `force_polling` skips the
  // kernel's notifications. Blocks the interrupt and termination signals in
  // the calling thread and every thread it starts later, so that wait()
  // receives them (even where they were ignored): construct it before
  // starting any thread.
  FileWatch(std::string folder, std::vector<std::string> names, bool force_polling = false);
  ~FileWatch();
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;

  enum class Event { kChanged, kTimeout, kStop };
  // Returns as soon as a watched file was written, replaced, created or
  // deleted (a burst of changes within a few milliseconds counts once), the
  // folder was deleted or moved away or made again, or the program is asked
  // to stop, or the timeout passes.
  Event wait(std::chrono::milliseconds timeout);
  bool polling() const { return notify_fd_ < 0; }

 private:
  struct Stamp {
    long long size = -1, changed_ns = -1;
    bool operator==(const Stamp&) const = default;
  };
  std::vector<Stamp> stamps() const;
  bool notified_change();
  bool rewatch();  // watches the folder of that name; false when there is none

  std::string folder_;
  std::vector<std::string> names_;
  int notify_fd_ = -1;
  int watch_ = -1;  // the folder's watch; none while the folder is gone
  int signal_fd_ = -1;
  std::vector<Stamp> last_;
};

}  // namespace brevanto

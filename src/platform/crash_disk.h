#pragma once
// A disk in memory that can lose power, for proving that a run leaves every
// name whole whenever the power goes. Like the memory file system it keeps
// the files as strings, but it also keeps what has reached the device: for
// each file the bytes as of its last flush, for the folder the names as of
// its last flush, and the changes of names made since, in their order.
//
// A power loss at operation k stops the run there (PowerLoss is thrown by
// that operation and every later one). What a reboot finds is then any of
// the states a real disk may leave: each file that was not flushed since its
// last change holds what was flushed (nothing, for a new file) or a cut of
// its new bytes; of the changes of names since the folder's last flush, any
// first few have reached the device, in their order, and the rest are undone.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/disk.h"

namespace brevanto {

// Thrown by every operation of a CrashDisk once its power is lost.
struct PowerLoss {};

class CrashDisk : public Disk {
 public:
  enum class Loss {
    kUnflushedDropped,  // a file holds only what was flushed
    kUnflushedCut,      // a file changed since its last flush holds half its new bytes
  };

  // A disk holding `files` (path to bytes), all of them on the device.
  explicit CrashDisk(const std::map<std::string, std::string>& files = {});

  // Loses the power at the `operation`-th operation that changes something
  // (counted from 1 on).
  void lose_power_at(size_t operation) { lose_power_at_ = operation; }
  // Refuses the `operation`-th operation that changes something with
  // `reason`, as a disk that fails (a flush that reports an I/O error).
  void refuse_at(size_t operation, std::string reason) {
    refuse_at_ = operation;
    refusal_ = std::move(reason);
  }
  // The operations that changed something so far.
  size_t operations() const { return operations_; }
  // Changes of names not yet made durable by a folder flush.
  size_t unflushed_name_changes() const { return changes_.size(); }
  // What a reboot finds when the first `name_changes` of those reached the
  // device, path to bytes.
  std::map<std::string, std::string> after_reboot(size_t name_changes, Loss loss) const;
  // The files as the running system sees them, path to bytes.
  std::map<std::string, std::string> files() const;

  bool is_file(const std::string& path) override;
  std::string read(const std::string& path) override;
  std::vector<std::string> list(const std::string& folder) override;
  void check_replaceable(const std::string&) override {}
  int create(const std::string& path) override;
  int create_unnamed(const std::string& folder) override;
  void link(int file, const std::string& path) override;
  std::string read_file(int file) override;
  void write_at(int file, uint64_t offset, std::string_view bytes) override;
  void flush(int file) override;
  void close(int file) override;
  void rename(const std::string& from, const std::string& to) override;
  void unlink(const std::string& path) override;
  void flush_folder(const std::string& folder) override;

 private:
  struct Inode {
    std::string bytes;
    std::string flushed;  // what the device holds
  };
  // A change of names: a creation (no `from`), a rename, or a deletion (no `to`).
  struct NameChange {
    std::string from, to;
    int inode = -1;
  };

  // Counts a changing operation; loses the power or refuses it when due.
  void step(const std::string& operation, const std::string& path);
  void alive() const;
  int inode_of(const std::string& path, const std::string& operation) const;
  static void apply(std::map<std::string, int>& names, const NameChange& change);

  std::vector<Inode> inodes_;
  std::map<std::string, int> names_;          // as the running system sees them
  std::map<std::string, int> durable_names_;  // as of the last folder flush
  std::vector<NameChange> changes_;           // since then, in order
  size_t operations_ = 0;
  size_t lose_power_at_ = SIZE_MAX;
  size_t refuse_at_ = SIZE_MAX;
  std::string refusal_;
  bool lost_ = false;
};

}  // namespace brevanto

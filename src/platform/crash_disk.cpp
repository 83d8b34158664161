/*
 * Simulates a disk in memory that counts each changing operation and can lose power or refuse at a
 * chosen count. Inodes keep current and last-flushed bytes; names live in a live map, a durable
 * map and an ordered list of pending changes, which folder flushes move into the durable map and
 * after_reboot partly replays.
 */
#include "platform/crash_disk.h"

#include "platform/file_system.h"
#include "platform/paths.h"

namespace brevanto {
namespace {

std::string folder_of(const std::string& path) {
  const size_t slash = last_separator(path);
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

}  // namespace

// Initial files start flushed and their names durable, so a reboot with no further operations
// finds them unchanged.
CrashDisk::CrashDisk(const std::map<std::string, std::string>& files) {
  for (const auto& [path, bytes] : files) {
    names_[path] = static_cast<int>(inodes_.size());
    inodes_.push_back(Inode{bytes, bytes});
  }
  durable_names_ = names_;
}

void CrashDisk::step(const std::string& operation, const std::string& path) {
  alive();
  // The counter rises before the checks, so operations count from 1; once lost_ is set, alive
  // throws on every later call, reads included.
  if (++operations_ >= lose_power_at_) {
    lost_ = true;
    throw PowerLoss{};
  }
  if (operations_ == refuse_at_) throw FileError(operation, path, refusal_);
}

void CrashDisk::alive() const {
  if (lost_) throw PowerLoss{};
}

int CrashDisk::inode_of(const std::string& path, const std::string& operation) const {
  auto it = names_.find(path);
  if (it == names_.end()) throw FileError(operation, path, "No such file or directory");
  return it->second;
}

void CrashDisk::apply(std::map<std::string, int>& names, const NameChange& change) {
  if (!change.from.empty()) names.erase(change.from);
  if (!change.to.empty()) names[change.to] = change.inode;
}

std::map<std::string, std::string> CrashDisk::after_reboot(size_t name_changes, Loss loss) const {
  std::map<std::string, int> names = durable_names_;
  // Replays the first name_changes pending changes in their order; asking for more than exist
  // applies them all.
  for (size_t i = 0; i < name_changes && i < changes_.size(); ++i) apply(names, changes_[i]);
  std::map<std::string, std::string> files;
  for (const auto& [path, inode] : names) {
    const Inode& node = inodes_[static_cast<size_t>(inode)];
    if (node.bytes == node.flushed || loss == Loss::kUnflushedDropped) {
      files[path] = node.flushed;
    } else {
      // kUnflushedCut keeps the first half of the current bytes, so 10 of them leave 5;
      // kUnflushedDropped gives the flushed bytes, empty for a file never flushed.
      files[path] = node.bytes.substr(0, node.bytes.size() / 2);
    }
  }
  return files;
}

std::map<std::string, std::string> CrashDisk::files() const {
  std::map<std::string, std::string> files;
  for (const auto& [path, inode] : names_) files[path] = inodes_[static_cast<size_t>(inode)].bytes;
  return files;
}

bool CrashDisk::is_file(const std::string& path) {
  alive();
  return names_.count(path) != 0;
}

std::string CrashDisk::read(const std::string& path) {
  alive();
  return inodes_[static_cast<size_t>(inode_of(path, "open"))].bytes;
}

std::vector<std::string> CrashDisk::list(const std::string& folder) {
  alive();
  std::vector<std::string> names;
  for (const auto& entry : names_) {
    // The name is cut after the folder and one separator character.
    if (folder_of(entry.first) == folder) names.push_back(entry.first.substr(folder.size() + 1));
  }
  return names;
}

int CrashDisk::create(const std::string& path) {
  step("create", path);
  if (names_.count(path) != 0) throw FileError("create", path, "File exists");
  const int inode = static_cast<int>(inodes_.size());
  inodes_.push_back(Inode{});
  names_[path] = inode;
  changes_.push_back(NameChange{"", path, inode});
  return inode;
}

int CrashDisk::create_unnamed(const std::string& folder) {
  step("create", folder);
  // No name change is recorded, so until link is called a reboot finds no trace of this file.
  inodes_.push_back(Inode{});
  return static_cast<int>(inodes_.size() - 1);
}

void CrashDisk::link(int file, const std::string& path) {
  step("create", path);
  if (names_.count(path) != 0) throw FileError("create", path, "File exists");
  const NameChange change{"", path, file};
  apply(names_, change);
  changes_.push_back(change);
}

std::string CrashDisk::read_file(int file) {
  alive();
  return inodes_[static_cast<size_t>(file)].bytes;
}

void CrashDisk::write_at(int file, uint64_t offset, std::string_view bytes) {
  step("write", "");
  std::string& target = inodes_[static_cast<size_t>(file)].bytes;
  const size_t end = static_cast<size_t>(offset) + bytes.size();
  // Writing past the end pads the gap with zero bytes first.
  if (target.size() < end) target.resize(end, '\0');
  target.replace(static_cast<size_t>(offset), bytes.size(), bytes);
}

void CrashDisk::flush(int file) {
  step("sync", "");
  Inode& node = inodes_[static_cast<size_t>(file)];
  node.flushed = node.bytes;
}

void CrashDisk::close(int) {
  // Close changes nothing but still counts, so power can be lost or a refusal given there.
  step("write", "");
}

void CrashDisk::rename(const std::string& from, const std::string& to) {
  step("replace", to);
  const NameChange change{from, to, inode_of(from, "replace")};
  apply(names_, change);
  changes_.push_back(change);
}

void CrashDisk::unlink(const std::string& path) {
  step("delete", path);
  const NameChange change{path, "", inode_of(path, "delete")};
  apply(names_, change);
  changes_.push_back(change);
}

void CrashDisk::flush_folder(const std::string& folder) {
  step("sync", folder);
  std::vector<NameChange> later;
  for (const NameChange& change : changes_) {
    const std::string& path = change.to.empty() ? change.from : change.to;
    if (folder_of(path) == folder) {
      // Changes in this folder become durable in their order; those of other folders stay pending,
      // keeping their relative order.
      apply(durable_names_, change);
    } else {
      later.push_back(change);
    }
  }
  changes_ = std::move(later);
}

}  // namespace brevanto

#include "platform/durable_file_system.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <utility>

#include "platform/paths.h"
#include "platform/signals.h"
#include "platform/temporary_name.h"

namespace brevanto {
namespace {

std::string folder_of(const std::string& path) {
  const size_t slash = last_separator(path);
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Runs `step` on a temporary of `path`; a refusal names `path`, the name the
// user knows, not the temporary's.
template <typename Step>
auto for_path(const std::string& path, Step step) {
  try {
    return step();
  } catch (const FileError& e) {
    throw FileError(e.operation(), path, e.reason());
  }
}

bool all_digits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Collects the bytes of a temporary and hands them to the disk in large pieces.
class DiskOutput : public OutputFile {
 public:
  DiskOutput(Disk& disk, int file, const std::string& path)
      : disk_(disk), file_(file), path_(path) {
    buffer_.reserve(kSize);
  }
  void write(std::string_view bytes) override {
    if (buffer_.size() + bytes.size() > kSize) flush();
    if (bytes.size() >= kSize) {
      put(end_, bytes);
      end_ += bytes.size();
    } else {
      buffer_.append(bytes);
    }
  }
  void write_at(uint64_t offset, std::string_view bytes) override {
    flush();
    put(offset, bytes);
  }
  void flush() {
    if (buffer_.empty()) return;
    put(end_, buffer_);
    end_ += buffer_.size();
    buffer_.clear();
  }

 private:
  static constexpr size_t kSize = 1 << 16;
  void put(uint64_t offset, std::string_view bytes) {
    check_interrupted();
    for_path(path_, [&] { disk_.write_at(file_, offset, bytes); });
  }
  Disk& disk_;
  int file_;
  const std::string& path_;
  std::string buffer_;
  uint64_t end_ = 0;
};

}  // namespace

bool is_temporary(const std::string& name) {
  // ".brevanto-PID-N.tmp"
  const std::string prefix = ".brevanto-";
  const std::string suffix = ".tmp";
  if (name.size() <= prefix.size() + suffix.size()) return false;
  if (name.compare(0, prefix.size(), prefix) != 0) return false;
  if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
  const std::string_view middle =
      std::string_view(name).substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  const size_t dash = middle.find('-');
  return dash != std::string_view::npos && all_digits(middle.substr(0, dash)) &&
         all_digits(middle.substr(dash + 1));
}

std::string Disk::read_at_most(const std::string& path, uint64_t limit) {
  std::string content = read(path);
  if (content.size() > limit) throw file_too_large(path, limit);
  return content;
}

DurableFileSystem::DurableFileSystem(Disk& disk) : disk_(disk) {}

DurableFileSystem::DurableFileSystem(std::unique_ptr<Disk> disk)
    : owned_(std::move(disk)), disk_(*owned_) {}

DurableFileSystem::~DurableFileSystem() {
  for (const Staged& s : staged_) discard(s);
}

const DurableFileSystem::Staged* DurableFileSystem::staged(const std::string& path) const {
  for (const Staged& s : staged_) {
    if (s.path == path) return &s;
  }
  return nullptr;
}

void DurableFileSystem::discard(const Staged& s) {
  // Best effort: this runs while another failure is on its way to the user,
  // or after the disk is gone.
  try {
    if (s.file >= 0) disk_.close(s.file);
  } catch (...) {
  }
  try {
    if (s.named) disk_.unlink(s.temporary);
  } catch (...) {
  }
}

void DurableFileSystem::discard_staged(const std::string& path) {
  auto it =
      std::find_if(staged_.begin(), staged_.end(), [&](const Staged& s) { return s.path == path; });
  if (it == staged_.end()) return;
  discard(*it);
  staged_.erase(it);
}

bool DurableFileSystem::exists(const std::string& path) {
  if (staged(path)) return true;
  for (const Removal& r : removals_) {
    if (r.path == path) return false;
  }
  return disk_.is_file(path);
}

std::string DurableFileSystem::read(const std::string& path) {
  if (const Staged* s = staged(path)) {
    return for_path(path, [&] { return disk_.read_file(s->file); });
  }
  for (const Removal& r : removals_) {
    if (r.path == path) throw FileError("open", path, "No such file or directory");
  }
  return disk_.read(path);
}

std::string DurableFileSystem::read_at_most(const std::string& path, uint64_t limit) {
  if (staged(path)) return FileSystem::read_at_most(path, limit);
  for (const Removal& r : removals_) {
    if (r.path == path) throw FileError("open", path, "No such file or directory");
  }
  return disk_.read_at_most(path, limit);
}

void DurableFileSystem::write(const std::string& path,
                              const std::function<void(OutputFile&)>& fill) {
  check_interrupted();
  try {
    disk_.check_replaceable(path);
    Staged next{path, temporary_name(path), -1, false, 0};
    next.file = for_path(path, [&] { return disk_.create_unnamed(folder_of(path)); });
    if (next.file < 0) {
      next.file = for_path(path, [&] { return disk_.create(next.temporary); });
      next.named = true;
    }
    try {
      DiskOutput out(disk_, next.file, path);
      fill(out);
      out.flush();
      disk_.start_flush(next.file);
    } catch (...) {
      discard(next);
      throw;
    }
    // A name written twice in one run keeps the later content.
    discard_staged(path);
    std::erase_if(removals_, [&](const Removal& r) { return r.path == path; });
    next.order = next_order_++;
    staged_.push_back(std::move(next));
  } catch (const FileError&) {
    // What came before the failure still lands, as it would have unstaged;
    // a failure of that is the earlier one and is reported instead.
    commit();
    throw;
  }
}

void DurableFileSystem::remove(const std::string& path) {
  check_interrupted();
  try {
    if (staged(path)) {
      // The name never pointed at the staged content: dropping it is enough,
      // unless an older file of that name is on the disk.
      const bool on_disk = disk_.is_file(path);
      discard_staged(path);
      if (on_disk) removals_.push_back({path, next_order_++});
      return;
    }
    for (const Removal& r : removals_) {
      if (r.path == path) throw FileError("delete", path, "No such file or directory");
    }
    if (!disk_.is_file(path)) {
      disk_.unlink(path);  // not a file: refused at once, with the system's reason
      return;
    }
    removals_.push_back({path, next_order_++});
  } catch (const FileError&) {
    commit();
    throw;
  }
}

void DurableFileSystem::Failure::note(const FileError& error, unsigned order) {
  if (!first || order < at) {
    first = error;
    at = order;
  }
}

void DurableFileSystem::commit() {
  Failure failure;
  const size_t flushed = flush_staged(failure);
  flush_folders(name_staged(flushed, failure), failure);
  delete_removed(failure);
  if (failure.first) throw *failure.first;
}

// Every temporary reaches the device before any name points at it; the
// flushes come one after the other, so the device takes them in one go.
size_t DurableFileSystem::flush_staged(Failure& failure) {
  for (size_t i = 0; i < staged_.size(); ++i) {
    check_interrupted();
    try {
      for_path(staged_[i].path, [&] { disk_.flush(staged_[i].file); });
    } catch (const FileError& e) {
      failure.note(e, staged_[i].order);
      return i;
    }
  }
  return staged_.size();
}

// Names the first `flushed` staged files, in order; drops the rest. Returns
// the folders whose names changed.
std::vector<std::string> DurableFileSystem::name_staged(size_t flushed, Failure& failure) {
  std::vector<std::string> folders;
  size_t named = 0;
  for (; named < flushed; ++named) {
    Staged& s = staged_[named];
    try {
      if (!s.named) for_path(s.path, [&] { disk_.link(s.file, s.temporary); });
      s.named = true;
      const int file = std::exchange(s.file, -1);
      for_path(s.path, [&] { disk_.close(file); });
      for_path(s.path, [&] { disk_.rename(s.temporary, s.path); });
    } catch (const FileError& e) {
      failure.note(e, s.order);
      break;
    }
    const std::string folder = folder_of(s.path);
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
      folders.push_back(folder);
    }
  }
  for (size_t i = named; i < staged_.size(); ++i) discard(staged_[i]);
  staged_.clear();
  return folders;
}

void DurableFileSystem::flush_folders(const std::vector<std::string>& folders, Failure& failure) {
  for (const std::string& folder : folders) {
    try {
      disk_.flush_folder(folder);
    } catch (const FileError& e) {
      failure.note(e, 0);  // the names already in place are not yet safe: worst of all
    }
  }
}

// Deletions last: what the run removed stays until what it built is durable.
// A removal that came after the failure does not happen.
void DurableFileSystem::delete_removed(Failure& failure) {
  const unsigned until = failure.first ? failure.at : UINT_MAX;
  for (const Removal& r : removals_) {
    if (r.order > until) continue;
    try {
      disk_.unlink(r.path);
    } catch (const FileError& e) {
      failure.note(e, r.order);
    }
  }
  removals_.clear();
}

void DurableFileSystem::remove_stale_temporaries(const std::vector<std::string>& paths) {
  // Each folder with the separator its paths use, so that a temporary is
  // named the way the run itself names it.
  std::vector<std::string> prefixes;
  for (const std::string& path : paths) {
    const std::string prefix = path.substr(0, last_separator(path) + 1);
    if (std::find(prefixes.begin(), prefixes.end(), prefix) == prefixes.end()) {
      prefixes.push_back(prefix);
    }
  }
  for (const std::string& prefix : prefixes) {
    const std::string folder =
        prefix.empty() ? std::string(".") : prefix.substr(0, prefix.size() - 1);
    for (const std::string& entry : disk_.list(folder)) {
      // Only what a run of this program makes: a folder or link named like
      // one is someone else's, and stays.
      if (is_temporary(entry) && disk_.is_regular_file(prefix + entry))
        disk_.unlink(prefix + entry);
    }
  }
}

}  // namespace brevanto

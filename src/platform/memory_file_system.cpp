/*
 * In-memory file system for tests. Each operation first asks the fault hook whether to fail, then
 * works on a map from path to content. A write builds the new content in a separate string through
 * StringOutput, which enforces the optional space limit. It stores that string only after fill
 * returns, so a throw leaves the earlier content untouched.
 */
#include "platform/memory_file_system.h"

namespace brevanto {
namespace {

class StringOutput : public OutputFile {
 public:
  StringOutput(std::string& target, std::optional<size_t> space, const std::string& path)
      : target_(target), space_(space), path_(path) {}
  void write(std::string_view bytes) override {
    // The limit counts only this file's bytes: with space 10, writing 6 and then 5 bytes fails on
    // the second, since 11 exceeds 10.
    if (space_ && target_.size() + bytes.size() > *space_) {
      throw FileError("write", path_, "No space left on device");
    }
    target_.append(bytes);
  }
  void write_at(uint64_t offset, std::string_view bytes) override {
    const size_t end = static_cast<size_t>(offset) + bytes.size();
    if (space_ && end > *space_) throw FileError("write", path_, "No space left on device");
    // A gap is filled with zero bytes: writing 3 bytes at offset 8 of an empty file gives 11
    // bytes, and the first 8 are zero.
    if (target_.size() < end) target_.resize(end, '\0');
    target_.replace(static_cast<size_t>(offset), bytes.size(), bytes);
  }

 private:
  std::string& target_;
  std::optional<size_t> space_;
  const std::string& path_;
};

}  // namespace

// An empty hook lets every operation pass, and the hook runs before the map is touched, so a
// refused operation changes nothing.
void MemoryFileSystem::check(const std::string& operation, const std::string& path) {
  if (!fault_) return;
  if (std::optional<std::string> reason = fault_(operation, path)) {
    throw FileError(operation, path, *reason);
  }
}

bool MemoryFileSystem::exists(const std::string& path) {
  check("exists", path);
  return files_.count(path) != 0;
}

std::string MemoryFileSystem::read(const std::string& path) {
  check("read", path);
  auto it = files_.find(path);
  if (it == files_.end()) throw FileError("read", path, "No such file or directory");
  return it->second;
}

void MemoryFileSystem::write(const std::string& path,
                             const std::function<void(OutputFile&)>& fill) {
  check("write", path);
  // Built aside and put in place only when complete, like the real one.
  std::string content;
  StringOutput out(content, space_, path);
  fill(out);
  files_[path] = std::move(content);
}

void MemoryFileSystem::remove(const std::string& path) {
  check("remove", path);
  if (files_.erase(path) == 0) throw FileError("remove", path, "No such file or directory");
}

}  // namespace brevanto

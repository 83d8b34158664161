#pragma once
// A file system held in memory, with failures that tests can inject.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/file_system.h"

namespace brevanto {

class MemoryFileSystem : public FileSystem {
 public:
  // Decides whether an operation ("read", "write", "remove", "exists") on a
  // path fails; returns the reason to fail with, or nothing to let it pass.
  using FaultHook = std::function<std::optional<std::string>(const std::string& operation,
                                                             const std::string& path)>;

  bool exists(const std::string& path) override;
  std::string read(const std::string& path) override;
  void write(const std::string& path, const std::function<void(OutputFile&)>& fill) override;
  void remove(const std::string& path) override;

  // Direct access for tests.
  std::map<std::string, std::string>& files() { return files_; }
  void set_fault(FaultHook hook) { fault_ = std::move(hook); }
  // Bytes a write may add before it fails with "No space left on device".
  void set_space(std::optional<size_t> bytes) { space_ = bytes; }

 private:
  void check(const std::string& operation, const std::string& path);

  std::map<std::string, std::string> files_;
  FaultHook fault_;
  std::optional<size_t> space_;
};

}  // namespace brevanto

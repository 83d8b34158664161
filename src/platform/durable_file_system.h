#pragma once
// The file system of a run on a disk: every file is made durable before its
// name points at it, so that after a crash or a power loss at any moment each
// name holds its complete old content or its complete new content.
//
// A write goes to a temporary file in the same folder (one without a name
// where the file system allows, so that even a killed run leaves none
// behind) and is only staged:
// reads and existence tests see it at once, but the name is replaced when the
// run commits (or when a later operation fails, so that every effect before
// the failure still lands). The commit flushes all staged temporaries first,
// in one batch, then renames them in the order they were written, then
// flushes each folder once, and only then deletes the files removed during
// the run: a source is never gone before what was built from it is durable.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/disk.h"
#include "platform/file_system.h"

namespace brevanto {

class DurableFileSystem : public FileSystem {
 public:
  explicit DurableFileSystem(Disk& disk);
  explicit DurableFileSystem(std::unique_ptr<Disk> disk);
  // Removes the temporaries of whatever was not committed.
  ~DurableFileSystem() override;
  DurableFileSystem(const DurableFileSystem&) = delete;
  DurableFileSystem& operator=(const DurableFileSystem&) = delete;

  bool exists(const std::string& path) override;
  std::string read(const std::string& path) override;
  std::string read_at_most(const std::string& path, uint64_t limit) override;
  void write(const std::string& path, const std::function<void(OutputFile&)>& fill) override;
  void remove(const std::string& path) override;
  void commit() override;

  // Deletes the temporaries that a killed run left in the folders of
  // `paths`. Only while no other run can be using them (under the folder lock).
  void remove_stale_temporaries(const std::vector<std::string>& paths);

 private:
  struct Staged {
    std::string path;
    std::string temporary;
    int file = -1;
    bool named = false;  // whether the temporary has its name yet
    unsigned order = 0;  // place among the run's writes and removals
  };
  struct Removal {
    std::string path;
    unsigned order = 0;
  };

  // The first failure of a commit, by its place in the run.
  struct Failure {
    std::optional<FileError> first;
    unsigned at = 0;
    void note(const FileError& error, unsigned order);
  };

  size_t flush_staged(Failure& failure);
  std::vector<std::string> name_staged(size_t flushed, Failure& failure);
  void flush_folders(const std::vector<std::string>& folders, Failure& failure);
  void delete_removed(Failure& failure);
  const Staged* staged(const std::string& path) const;
  void discard(const Staged& s);
  void discard_staged(const std::string& path);

  std::unique_ptr<Disk> owned_;
  Disk& disk_;
  std::vector<Staged> staged_;
  std::vector<Removal> removals_;
  unsigned next_order_ = 0;
};

// A DurableFileSystem on the operating system's disk.
std::unique_ptr<DurableFileSystem> make_durable_file_system();

// Whether `name` (without folder) is the name of a temporary file that a run
// of this program makes (see platform/temporary_name.h).
bool is_temporary(const std::string& name);

}  // namespace brevanto

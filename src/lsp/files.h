#pragma once
// Which scenario a text file belongs to, read off its name: the line
// description NAME_linea.txt and the service description NAME_CODE-.txt of
// one folder form a pair. And the disk, seen read-only.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace brevanto::lsp {

enum class Role { kLine, kService };

// A file URI's path ("file:///a/b%20c.txt" -> "/a/b c.txt"); nothing for
// another scheme.
std::optional<std::string> path_of_uri(const std::string& uri);
// The file URI of an absolute path, with the characters a URI may not hold
// percent-encoded.
std::string uri_of_path(const std::string& path);

// A file's folder and name, split at its last "/".
std::string folder_of(const std::string& path);
std::string name_of(const std::string& path);

// The role of a file by its name: "_linea.txt" at the end for the line
// description, "-.txt" for the service description; nothing for other files.
std::optional<Role> role_of(const std::string& file_name);

// The files the server reads from the disk, and only reads: a file's bytes
// (nothing when there is no such file; a FileError saying why when it is there
// but is no regular file or holds more than a text source may) and the names
// of a folder's files.
struct Disk {
  std::function<std::optional<std::string>(const std::string& path)> read;
  std::function<std::vector<std::string>(const std::string& folder)> list;
};
Disk real_disk();

// One scenario's two sources, in one folder.
struct Pair {
  std::string folder;
  std::string name;  // as in the file names, UTF-8
  std::string code;  // empty when no service description was found
  std::string line_path() const { return folder + "/" + name + "_linea.txt"; }
  std::string service_path() const { return folder + "/" + name + "_" + code + "-.txt"; }
  friend auto operator<=>(const Pair&, const Pair&) = default;
};

// The pair a source belongs to; `names` lists the files of its folder, those
// open in the editor included, sorted. A service description's NAME is the
// part before the last "_" unless an earlier split names an existing line
// description; a line description's CODE comes from the first service
// description of the same NAME in the folder.
std::optional<Pair> pair_of(const std::string& path, const std::vector<std::string>& names);

}  // namespace brevanto::lsp

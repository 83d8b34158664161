/*
 * Converts between file URIs and paths, reads a file's role off its name suffix, and matches a
 * line description with its service description in the same folder. pair_of uses role_of on the
 * file and on its neighbours, and its binary search needs the folder's names sorted. real_disk
 * gives a Disk whose reads and listings go to the real file system.
 */
#include "lsp/files.h"

#include <algorithm>
#include <cctype>

#include "platform/file_checks.h"
#include "platform/file_system.h"
#include "platform/folder_listing.h"

namespace brevanto::lsp {
namespace {

constexpr std::string_view kLineSuffix = "_linea.txt";
constexpr std::string_view kServiceSuffix = "-.txt";

bool ends_with(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// These characters are written as they are, "/" included so separators stay literal. Any other
// byte, those above 127 too, is percent-encoded.
bool unreserved(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == '~' || c == '/';
}

}  // namespace

std::optional<std::string> path_of_uri(const std::string& uri) {
  constexpr std::string_view kScheme = "file://";
  if (uri.compare(0, kScheme.size(), kScheme) != 0) return std::nullopt;
  std::string path;
  for (size_t i = kScheme.size(); i < uri.size(); ++i) {
    // A "%" is decoded only when two hex digits follow. Otherwise it is copied as it is, e.g. a
    // trailing "%2" stays "%2".
    if (uri[i] == '%' && i + 2 < uri.size() && hex_value(uri[i + 1]) >= 0 &&
        hex_value(uri[i + 2]) >= 0) {
      path.push_back(static_cast<char>(hex_value(uri[i + 1]) * 16 + hex_value(uri[i + 2])));
      i += 2;
    } else {
      path.push_back(uri[i]);
    }
  }
  // "file://host/path" names a host; only the local one is served.
  if (path.empty() || path[0] != '/') return std::nullopt;
  // "/C:/folder": a Windows drive, named without the slash before it.
  if (path.size() >= 3 && path[2] == ':' && std::isalpha(static_cast<unsigned char>(path[1]))) {
    path.erase(0, 1);
  }
  return path;
}

std::string uri_of_path(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = path.starts_with("/") ? "file://" : "file:///";
  for (const char ch : path) {
    const auto c = static_cast<unsigned char>(ch);
    if (unreserved(c)) {
      uri.push_back(ch);
    } else {
      // High nibble first, e.g. a space, 0x20, becomes "%20".
      uri += {'%', kHex[c >> 4], kHex[c & 15]};
    }
  }
  return uri;
}

std::string folder_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  // A bare name lies in the current folder, and a file at the root keeps "/" as its folder.
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::optional<Role> role_of(const std::string& file_name) {
  // A name that is only "_linea.txt" has no NAME and gets no role.
  if (ends_with(file_name, kLineSuffix) && file_name.size() > kLineSuffix.size()) {
    return Role::kLine;
  }
  // A service name needs a "_" somewhere to part NAME from CODE.
  if (ends_with(file_name, kServiceSuffix) && file_name.find('_') != std::string::npos) {
    return Role::kService;
  }
  return std::nullopt;
}

Disk real_disk() {
  Disk disk;
  disk.read = [](const std::string& path) -> std::optional<std::string> {
    auto fs = make_real_file_system();
    if (!fs->exists(path)) return std::nullopt;
    try {
      // Reading stops at kTextSourceLimit bytes.
      return fs->read_at_most(path, kTextSourceLimit);
    } catch (const FileError&) {
      // Gone since it was seen: as if it had never been there.
      if (!fs->exists(path)) return std::nullopt;
      throw;
    }
  };
  disk.list = [](const std::string& folder) { return file_names_in(folder); };
  return disk;
}

std::optional<Pair> pair_of(const std::string& path, const std::vector<std::string>& names) {
  const std::string file = name_of(path);
  const std::optional<Role> role = role_of(file);
  if (!role) return std::nullopt;
  Pair pair;
  pair.folder = folder_of(path);
  if (*role == Role::kLine) {
    pair.name = file.substr(0, file.size() - kLineSuffix.size());
    const std::string prefix = pair.name + "_";
    // Names are sorted, so the first match is the lowest CODE. The length test keeps CODE
    // non-empty, and with no match the code stays empty.
    for (const std::string& other : names) {
      if (other.size() > prefix.size() + kServiceSuffix.size() && other.starts_with(prefix) &&
          role_of(other) == Role::kService) {
        pair.code =
            other.substr(prefix.size(), other.size() - prefix.size() - kServiceSuffix.size());
        break;
      }
    }
    return pair;
  }
  const std::string stem = file.substr(0, file.size() - kServiceSuffix.size());
  // Splits at the last "_" unless an earlier "_", tried left to right, names an existing line
  // description. E.g. "a_b_c-.txt" gives NAME "a" and CODE "b_c" when "a_linea.txt" is listed,
  // else "a_b" and "c".
  size_t split = stem.rfind('_');
  for (size_t at = stem.find('_'); at < split; at = stem.find('_', at + 1)) {
    if (std::binary_search(names.begin(), names.end(),
                           stem.substr(0, at) + std::string(kLineSuffix))) {
      split = at;
      break;
    }
  }
  pair.name = stem.substr(0, split);
  pair.code = stem.substr(split + 1);
  return pair;
}

}  // namespace brevanto::lsp

#pragma once
// The names of the files in a folder, for tools that look for a file whose
// name they know only in part.
#include <string>
#include <vector>

namespace brevanto {

// The names (not paths) of the regular files in `folder`, sorted; empty when
// the folder cannot be read. The folder and the names are UTF-8.
std::vector<std::string> file_names_in(const std::string& folder);

}  // namespace brevanto

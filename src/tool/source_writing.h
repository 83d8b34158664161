#pragma once
// Writing a scenario's two text sources, as `new` and `generate` make them.
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "model/build.h"

namespace brevanto {

// Writes both sources durably and names them on `out`; returns the exit
// status. With `keep_existing`, a source already there is never replaced:
// the run stops before writing anything.
int write_text_sources(const ScenarioPaths& paths, std::string_view line_description,
                       std::string_view service_description, bool keep_existing, std::ostream& out,
                       std::ostream& err);

// The same for any files, each a path and its bytes, written in one commit.
struct TextFile {
  std::string path;
  std::string_view bytes;
};
int write_text_files(const std::vector<TextFile>& files, bool keep_existing, std::ostream& out,
                     std::ostream& err);

}  // namespace brevanto

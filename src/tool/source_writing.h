#pragma once
// Writing a scenario's two text sources, as `new` and `generate` make them.
#include <ostream>
#include <string_view>

#include "model/build.h"

namespace brevanto {

// Writes both sources durably and names them on `out`; returns the exit
// status. With `keep_existing`, a source already there is never replaced:
// the run stops before writing anything.
int write_text_sources(const ScenarioPaths& paths, std::string_view line_description,
                       std::string_view service_description, bool keep_existing, std::ostream& out,
                       std::ostream& err);

}  // namespace brevanto

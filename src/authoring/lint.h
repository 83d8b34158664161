#pragma once
// Warnings that go beyond the readers' own checks: data that the build
// accepts but that loses or changes what the author wrote. A walk over both
// text sources by the field stream's own rules and the entry catalogue,
// independent of the build, so that it covers the whole of both sources even
// past a rejection. The build is never changed by it.
#include <string_view>
#include <vector>

#include "authoring/diagnostic.h"

namespace brevanto {

struct LintInput {
  std::string_view line_file;  // names as diagnostics show them
  std::string_view service_file;
  const std::string* line = nullptr;  // the bytes, or nullptr when missing
  const std::string* service = nullptr;
  bool geometry = true;  // curves are read only with the geometry
};

// At most kWarningsKept warnings of each kind; the last one kept of a kind
// counts the rest in `more_like_this`.
std::vector<Diagnostic> lint_sources(const LintInput& input);

}  // namespace brevanto

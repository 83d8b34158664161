// The service description after the embedded line description. The line is
// fixed, so its geometry is too: the build leaves the geometry file out, which
// more than doubles the executions a second.
#include "fuzz/fuzz_build.h"
#include "sources/embedded_scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string line = brevanto::fuzz::crlf_text(brevanto::embedded::linea);
  brevanto::fuzz::run_build(line, std::string_view(reinterpret_cast<const char*>(data), size), 0);
  return 0;
}

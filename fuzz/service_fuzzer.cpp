// The service description after the embedded line description.
#include "fuzz/fuzz_build.h"
#include "sources/embedded_scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string line = brevanto::fuzz::crlf_text(brevanto::embedded::linea);
  brevanto::fuzz::run_build(line, std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}

// The line description alone, with the embedded service description.
#include "fuzz/fuzz_build.h"
#include "sources/embedded_scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string service = brevanto::fuzz::crlf_text(brevanto::embedded::treno);
  brevanto::fuzz::run_build(std::string_view(reinterpret_cast<const char*>(data), size), service);
  return 0;
}

// Arbitrary trailers and payloads appended to an installer's image.
#include "fuzz/fuzz_package.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  brevanto::fuzz::run_package_input(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}

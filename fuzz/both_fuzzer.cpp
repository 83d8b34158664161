// Both text sources from one input, split at the first NUL byte.
#include "fuzz/fuzz_build.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  brevanto::fuzz::run_both_input(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}

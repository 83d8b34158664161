// Both text sources from one input: the line description up to the first
// NUL byte, the service description after it (absent when there is none).
#include <cstring>

#include "fuzz/fuzz_build.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\0');
  if (split == std::string_view::npos) {
    brevanto::fuzz::run_build(input, std::nullopt);
  } else {
    brevanto::fuzz::run_build(input.substr(0, split), input.substr(split + 1));
  }
  return 0;
}

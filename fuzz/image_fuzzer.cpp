// Whole executables: the ELF and PE headers mutated with what follows them.
#include "fuzz/fuzz_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  brevanto::fuzz::run_image_input(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}

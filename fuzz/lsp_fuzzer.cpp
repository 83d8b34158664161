// The language server's message stream: framing, JSON, every method.
#include "fuzz/fuzz_lsp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  brevanto::fuzz::run_lsp_input(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}

// The language server fuzzer's seeds and kept findings, replayed through its
// harness under the test build's sanitizers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>

#include "fuzz/fuzz_lsp.h"

namespace brevanto {
namespace {

namespace fsys = std::filesystem;

TEST(LspFuzzInputs, SeedsAndPastFindingsKeepEveryInvariant) {
  int replayed = 0;
  for (const char* kept : {"seeds", "regressions"}) {
    const fsys::path folder = fsys::path(BREVANTO_FUZZ_INPUTS) / kept / "lsp";
    if (!fsys::is_directory(folder)) continue;
    for (const auto& entry : fsys::directory_iterator(folder)) {
      std::cout << "replaying " << entry.path().string() << std::endl;
      std::ifstream in(entry.path(), std::ios::binary);
      fuzz::run_lsp_input(std::string(std::istreambuf_iterator<char>(in), {}));
      ++replayed;
    }
  }
  EXPECT_GE(replayed, 2);
}

}  // namespace
}  // namespace brevanto

// The language server fuzzer's seeds and kept findings, replayed through its
// harness under the test build's sanitizers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>

#include "fuzz/fuzz_lsp.h"
#include "support/support.h"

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
      fuzz::run_lsp_input(read_file(entry.path()));
      ++replayed;
    }
  }
  EXPECT_GE(replayed, 2);
}

}  // namespace
}  // namespace brevanto

// The fuzzers' seeds and the inputs of past findings, replayed through the
// fuzz harness under the test build's sanitizers. One test over whatever the
// folders hold, so that an input added later is replayed without a rebuild.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>

#include "fuzz/fuzz_build.h"
#include "fuzz/fuzz_image.h"
#include "fuzz/fuzz_package.h"

namespace brevanto {
namespace {

namespace fsys = std::filesystem;

TEST(FuzzInputs, SeedsAndPastFindingsKeepEveryInvariant) {
  const struct {
    const char* target;
    void (*replay)(std::string_view);
  } targets[] = {{"line", fuzz::run_line_input},
                 {"service", fuzz::run_service_input},
                 {"both", fuzz::run_both_input},
                 {"package", fuzz::run_package_input},
                 {"image", fuzz::run_image_input}};
  int replayed = 0;
  for (const char* kept : {"seeds", "regressions"}) {
    for (const auto& [target, replay] : targets) {
      const fsys::path folder = fsys::path(BREVANTO_FUZZ_INPUTS) / kept / target;
      if (!fsys::is_directory(folder)) continue;
      for (const auto& entry : fsys::directory_iterator(folder)) {
        // A broken invariant aborts: the last line printed names the input.
        std::cout << "replaying " << entry.path().string() << std::endl;
        std::ifstream in(entry.path(), std::ios::binary);
        replay(std::string(std::istreambuf_iterator<char>(in), {}));
        ++replayed;
      }
    }
  }
  EXPECT_GT(replayed, 3);
}

}  // namespace
}  // namespace brevanto

// `generate` then `build` on the disk gives ok.
#include <gtest/gtest.h>

#include <filesystem>

#include "tool/tool_run.h"

namespace brevanto {
namespace {

namespace fsys = std::filesystem;

// Every run shares one folder, name and code, so build reads exactly the sources generate wrote
// there; with appends that identity after each subcommand's own arguments.
TEST(GenerateCommandTest, GenerateThenBuildGivesOk) {
  const TempFolder folder;
  const std::string& dir = folder.path();
  const std::vector<std::string> identity = {"--dir", dir, "--name", "Lunga", "--code", "Z9"};
  auto with = [&](std::vector<std::string> args) {
    args.insert(args.end(), identity.begin(), identity.end());
    return args;
  };
  const ToolRun generated = tool(with({"generate", "--length", "50000", "--seed", "4"}));
  EXPECT_EQ(generated.status, 0) << generated.err;
  EXPECT_TRUE(fsys::exists(dir + "/Lunga_linea.txt"));
  EXPECT_TRUE(fsys::exists(dir + "/Lunga_Z9-.txt"));

  const ToolRun built = tool(with({"build"}));
  EXPECT_EQ(built.status, 0) << built.err;
  EXPECT_EQ(built.out, "ok\n");
  EXPECT_TRUE(fsys::exists(dir + "/Lunga_linea.txt"));  // the sources stay
  // The expected sizes are fixed numbers, so any change to the generator's output for seed 4 and
  // length 50000, or to the compiled layout, shows up here.
  EXPECT_EQ(fsys::file_size(dir + "/Lunga_linea.dat"), 20u * 57000 - 36);
  EXPECT_EQ(fsys::file_size(dir + "/Lunga_Z9.dat"), 15u * 1141);

  // Each call must be refused with status 64: 9999 and 1000001 are lengths generate rejects, and
  // '50km' is not a plain number; no --seed is passed, so the option is not required.
  for (const char* bad : {"9999", "1000001", "50km"}) {
    EXPECT_EQ(tool(with({"generate", "--length", bad})).status, 64) << bad;
  }
}

}  // namespace
}  // namespace brevanto

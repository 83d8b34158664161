// `scenario-tool dump FILE`: its exit statuses.
#include <gtest/gtest.h>

#include <fstream>

#include "finish/encoders.h"
#include "tool/json_check.h"
#include "tool/tool_run.h"

namespace brevanto {
namespace {

using testing_json::is_json;

// dump gives status 0 and valid JSON for a slot file encoded from a default-constructed Build. It
// gives 2 for a file that is no compiled file and 3 for a file that does not exist. A missing file
// argument or an unknown option such as --xml gives 64.
TEST(DumpCommand, ExitStatuses) {
  const TempFolder folder;
  const std::string& dir = folder.path();
  std::ofstream(dir + "/S_C.sim", std::ios::binary) << slot_file_bytes(Build{});
  std::ofstream(dir + "/S_C.txt", std::ios::binary) << "text";

  ToolRun run = tool({"dump", "--json", dir + "/S_C.sim"});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(is_json(run.out));
  run = tool({"dump", dir + "/S_C.txt"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("S_C.txt: not a compiled file"), std::string::npos) << run.err;
  run = tool({"dump", dir + "/missing.dat"});
  EXPECT_EQ(run.status, 3);
  EXPECT_NE(run.err.find("missing.dat"), std::string::npos) << run.err;
  EXPECT_EQ(tool({"dump"}).status, 64);
  EXPECT_EQ(tool({"dump", "--xml", dir + "/S_C.sim"}).status, 64);
}

}  // namespace
}  // namespace brevanto

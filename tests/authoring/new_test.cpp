// `new` writes a scenario that checks with no warning, and never replaces a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/paths.h"
#include "tool/tool_run.h"

namespace brevanto {
namespace {

TEST(NewTest, WritesASoundScenarioAndNeverReplacesAFile) {
  TempFolder folder;
  const std::string dir = folder.path();
  // `new` prints the path of each of the five files it wrote, one per line, in this order.
  const ToolRun made = tool({"new", "--dir", dir, "--name", "Nuova", "--code", "N1"});
  EXPECT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(made.out, join_path(dir, "Nuova_linea.txt") + "\n" + join_path(dir, "Nuova_N1-.txt") +
                          "\n" + join_path(dir, "Nuova_N1_scheda_treno.txt") + "\n" +
                          join_path(dir, "Nuova_N1_rallentamenti.txt") + "\n" +
                          join_path(dir, "Nuova_N1_note.txt") + "\n");
  // The written scenario must check with status 0, nothing on stderr and "ok".
  const ToolRun checked = tool({"check", "--dir", dir, "--name", "Nuova", "--code", "N1"});
  EXPECT_EQ(checked.status, 0);
  EXPECT_EQ(checked.err, "");
  EXPECT_EQ(checked.out, "ok\n");

  // The author's own line description stays as it is.
  std::ofstream(join_path(dir, "Altra_linea.txt")) << "mine";
  // With Altra_linea.txt already present, `new` exits with status 3 and names that file.
  const ToolRun again = tool({"new", "--dir", dir, "--name", "Altra", "--code", "A1"});
  EXPECT_EQ(again.status, 3);
  EXPECT_EQ(again.err, "scenario-tool: '" + join_path(dir, "Altra_linea.txt") +
                           "' exists; new never replaces a file\n");
  // The existing file keeps its bytes, and the service description Altra_A1-.txt was not written
  // either.
  std::ifstream in(join_path(dir, "Altra_linea.txt"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "mine");
  EXPECT_FALSE(std::filesystem::exists(join_path(dir, "Altra_A1-.txt")));
}

}  // namespace
}  // namespace brevanto

// `check` and `build` report a rejection at the line of the entry that was
// rejected; `check` leaves the disk as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tool/tool.h"

namespace brevanto {
namespace {

namespace fsys = std::filesystem;

struct ToolRun {
  int status;
  std::string out, err;
};

ToolRun tool(std::vector<std::string> args) {
  args.insert(args.begin(), "scenario-tool");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  std::ostringstream out, err;
  const int status = tool_main(static_cast<int>(argv.size()), argv.data(), out, err);
  return {status, out.str(), err.str()};
}

class CheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/brevanto-check-XXXXXX";
    dir_ = ::mkdtemp(pattern);
  }
  void TearDown() override { fsys::remove_all(dir_); }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& entry : fsys::directory_iterator(dir_)) out.push_back(entry.path().filename());
    std::sort(out.begin(), out.end());
    return out;
  }
  std::string dir_;
};

constexpr const char* kLine =
    "[generale]\r\nlunghezza percorso, 3000\r\n[indicazioni]\r\n"
    "cartello_indicatore, 425, (A)\r\ncartello_indicatore, 475, (B)\r\n[fine]\r\n";
constexpr const char* kService = "[generale]\r\nsabbia, 10\r\n[fine]\r\n";

TEST_F(CheckTest, CheckReportsTheRejectedLineAndWritesNothing) {
  write("Prova_linea.txt", kLine);
  write("Prova_P1-.txt", kService);
  const ToolRun run = tool({"check", "--dir", dir_, "--name", "Prova", "--code", "P1"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, dir_ +
                         "/Prova_linea.txt:5: error: indication board on an occupied cell "
                         "(code 6, at 475 m)\n");
  EXPECT_EQ(names(), (std::vector<std::string>{"Prova_P1-.txt", "Prova_linea.txt"}));
}

TEST_F(CheckTest, BuildReportsLikeCheckAndWritesTheCompiledFiles) {
  write("Prova_linea.txt", kLine);
  write("Prova_P1-.txt", kService);
  const ToolRun run = tool({"build", "--dir", dir_, "--name", "Prova", "--code", "P1"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, dir_ +
                         "/Prova_linea.txt:5: error: indication board on an occupied cell "
                         "(code 6, at 475 m)\n");
  // Code 6 stops the reading before the service description: it stays, unread.
  EXPECT_EQ(names(), (std::vector<std::string>{"Prova_P1-.txt", "Prova_P1.dat", "Prova_P1.sim",
                                               "Prova_linea.dat"}));
}

TEST_F(CheckTest, AnAcceptedScenarioPrintsOk) {
  write("Prova_linea.txt", "[generale]\r\nlunghezza percorso, 3000\r\n[fine]\r\n");
  write("Prova_P1-.txt", kService);
  const ToolRun run =
      tool({"check", "--dir", dir_, "--name", "Prova", "--code", "P1", "--no-geometry"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "ok\n");
  const ToolRun missing = tool({"check", "--dir", dir_, "--name", "Altro", "--code", "P1"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err,
            dir_ + "/Altro_linea.txt: error: the line description does not exist (code 101)\n");
}

TEST(ToolUsageTest, BadCommandLinesExit64AndHelpGoesToStandardOutput) {
  const ToolRun help = tool({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("check [--dir DIR]"), std::string::npos);
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"build", "--name", "X"},
           {"build", "--name", "X", "--code", "Y", "--bogus"},
           {"check", "--name", "\xC5\x81", "--code", "Y"},  // a letter Windows-1252 lacks
           {"frobnicate"},
       }) {
    const ToolRun run = tool(args);
    EXPECT_EQ(run.status, 64) << args[0];
    EXPECT_EQ(run.err.rfind("scenario-tool: ", 0), 0u) << run.err;
  }
}

}  // namespace
}  // namespace brevanto

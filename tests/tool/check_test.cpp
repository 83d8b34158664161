// `check` and `build` report a rejection at the line of the entry that was
// rejected; `check` leaves the disk as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/paths.h"
#include "tool/tool_run.h"

namespace brevanto {
namespace {

namespace fsys = std::filesystem;

// Each test runs in its own ScratchFolder, so files written by one test never show up in another
// test's listing.
class CheckTest : public ::testing::Test {
 protected:
  // Binary mode keeps the "\r\n" line ends of the fixtures unchanged on disk. The temporary stream
  // is flushed and closed at the end of the statement, so the file is complete before the tool
  // runs.
  void write(const std::string& name, const std::string& text) {
    std::ofstream(join_path(dir_, name), std::ios::binary) << text;
  }
  // Lists only the top level of dir_, by file name. The sort makes the comparison independent of
  // directory order, which the standard leaves unspecified. It sorts by byte: 'Prova_P1-.txt'
  // comes before 'Prova_P1.dat' because '-' (0x2D) is below '.' (0x2E), and 'Prova_P1…' comes
  // before 'Prova_linea…' because 'P' sorts before 'l'.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& entry : fsys::directory_iterator(dir_))
      out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  ScratchFolder folder_;
  // Members are initialized in declaration order, so folder_ is built before dir_ reads its path;
  // declaring dir_ first would read the path of a folder not yet constructed.
  const std::string dir_ = folder_.path();
};

// The first line of each diagnostic and note, without the source excerpts.
std::string headlines(const std::string& err) {
  std::istringstream in(err);
  std::string out, line;
  while (std::getline(in, line)) {
    // Excerpt lines start with a space (' 5 | …' and '   | ^~~'), so they are dropped, and so are
    // empty lines; each kept line gets its newline back.
    if (!line.empty() && line[0] != ' ') out += line + "\n";
  }
  return out;
}

constexpr const char* kLine =
    "[generale]\r\nlunghezza percorso, 3000\r\n[indicazioni]\r\n"
    "cartello_indicatore, 425, (A)\r\ncartello_indicatore, 475, (B)\r\n[fine]\r\n";
// A service description that the tool accepts when it is paired with a plain line description, as
// AnAcceptedScenarioPrintsOk shows.
constexpr const char* kService = "[generale]\r\nvelocita, 0, 90\r\nsabbia, 10\r\n[fine]\r\n";

// Status 2 is a rejected scenario, and standard output stays empty. The caret at column 1 plus
// eighteen tildes spans the 19 bytes of 'cartello_indicatore', the keyword of the entry.
TEST_F(CheckTest, CheckReportsTheRejectedLineAndWritesNothing) {
  write("Prova_linea.txt", kLine);
  write("Prova_P1-.txt", kService);
  const ToolRun run = tool({"check", "--dir", dir_, "--name", "Prova", "--code", "P1"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, join_path(dir_, "Prova_linea.txt") +
                         ":5:1: error: indication board on an occupied cell: "
                         "cell 10 already holds the indication board of line 4, at 425 m "
                         "(code 6, at 475 m)\n"
                         " 5 | cartello_indicatore, 475, (B)\n"
                         "   | ^~~~~~~~~~~~~~~~~~~\n" +
                         join_path(dir_, "Prova_linea.txt") +
                         ":4:1: note: the indication board was laid by this "
                         "entry\n"
                         " 4 | cartello_indicatore, 425, (A)\n"
                         "   | ^~~~~~~~~~~~~~~~~~~\n");
  // Only the two sources remain: check writes no compiled file and leaves no temporary behind.
  EXPECT_EQ(names(), (std::vector<std::string>{"Prova_P1-.txt", "Prova_linea.txt"}));
}

// This is the same rejection as check, compared through headlines so the excerpts need not be
// repeated. Unlike check, build leaves its three compiled files beside the untouched sources.
TEST_F(CheckTest, BuildReportsLikeCheckAndWritesTheCompiledFiles) {
  write("Prova_linea.txt", kLine);
  write("Prova_P1-.txt", kService);
  const ToolRun run = tool({"build", "--dir", dir_, "--name", "Prova", "--code", "P1"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(headlines(run.err), join_path(dir_, "Prova_linea.txt") +
                                    ":5:1: error: indication board on an occupied "
                                    "cell: cell 10 already holds the indication board of line 4, "
                                    "at 425 m (code 6, at 475 m)\n" +
                                    join_path(dir_, "Prova_linea.txt") +
                                    ":4:1: note: the indication board was laid by "
                                    "this entry\n");
  // The author's sources stay as they were.
  EXPECT_EQ(names(), (std::vector<std::string>{"Prova_P1-.txt", "Prova_P1.dat", "Prova_P1.sim",
                                               "Prova_linea.dat", "Prova_linea.txt"}));
}

TEST_F(CheckTest, DeleteSourcesDeletesThemAsTheInstallerDoes) {
  write("Prova_linea.txt", kLine);
  write("Prova_P1-.txt", kService);
  const ToolRun run =
      tool({"build", "--dir", dir_, "--name", "Prova", "--code", "P1", "--delete-sources"});
  // The build is still rejected, and afterwards Prova_linea.txt is gone while the service
  // description is left.
  EXPECT_EQ(run.status, 2);
  // Code 6 stops the reading before the service description: it stays, unread.
  EXPECT_EQ(names(), (std::vector<std::string>{"Prova_P1-.txt", "Prova_P1.dat", "Prova_P1.sim",
                                               "Prova_linea.dat"}));
  // This line description has no boards, so the next build is accepted and deletes both sources,
  // leaving only the compiled files.
  write("Prova_linea.txt", "[generale]\r\nlunghezza percorso, 3000\r\n[fine]\r\n");
  EXPECT_EQ(
      tool({"build", "--dir", dir_, "--name", "Prova", "--code", "P1", "--delete-sources"}).status,
      0);
  EXPECT_EQ(names(), (std::vector<std::string>{"Prova_P1.dat", "Prova_P1.sim", "Prova_linea.dat"}));
  // check has no such option: it never deletes.
  EXPECT_EQ(
      tool({"check", "--dir", dir_, "--name", "Prova", "--code", "P1", "--delete-sources"}).status,
      64);
}

TEST_F(CheckTest, AnAcceptedScenarioPrintsOk) {
  write("Prova_linea.txt", "[generale]\r\nlunghezza percorso, 3000\r\n[fine]\r\n");
  write("Prova_P1-.txt", kService);
  // With --no-geometry the run must end with status 0 and 'ok'; if it does not, the streamed
  // run.err shows the tool's diagnostics.
  const ToolRun run =
      tool({"check", "--dir", dir_, "--name", "Prova", "--code", "P1", "--no-geometry"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "ok\n");
}

// A source that is not there is a file that cannot be read (exit status 3):
// the message names the file expected and those beside it that look like it.
TEST_F(CheckTest, AMissingSourceNamesTheFileExpectedAndTheSimilarOnes) {
  write("Prova_linea.txt", "[generale]\r\nlunghezza percorso, 3000\r\n[fine]\r\n");
  write("Prova_P1.txt", kService);
#ifdef _WIN32
  // A name that differs only in letter case is the same file on Windows.
  const std::string similar = "'Prova_P1.txt'";
#else
  // This name differs from the expected 'Prova_P1-.txt' only in letter case, so outside Windows it
  // is a separate file that the tool offers as a suggestion.
  write("prova_p1-.TXT", kService);
  const std::string similar = "'Prova_P1.txt' or 'prova_p1-.TXT'";
#endif
  // Neither this name nor 'Altro.txt' is among the expected suggestions, which checks that only
  // names close to the expected one are offered.
  write("Prova_P1_note.txt", "");
  write("Altro.txt", "");
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const std::string service = join_path(dir_, "Prova_P1-.txt");
  // The first two cases show that check and build give the same message. The third asks for a NAME
  // that has no line description, and its only suggestion is 'Prova_linea.txt'.
  const std::vector<Case> cases = {
      {{"check", "--name", "Prova", "--code", "P1"},
       "scenario-tool: the service description '" + service +
           "' does not exist (it is named NAME_CODE-.txt); did you mean " + similar + "?\n"},
      {{"build", "--name", "Prova", "--code", "P1"},
       "scenario-tool: the service description '" + service +
           "' does not exist (it is named NAME_CODE-.txt); did you mean " + similar + "?\n"},
      {{"check", "--name", "Altra", "--code", "P1"},
       "scenario-tool: the line description '" + join_path(dir_, "Altra_linea.txt") +
           "' does not exist (it is named NAME_linea.txt); did you mean 'Prova_linea.txt'?\n"},
  };
  // Each Case is taken by value, so appending '--dir' changes only this copy. args[2] is the NAME
  // given, used to label failures.
  for (Case c : cases) {
    c.args.insert(c.args.end(), {"--dir", dir_});
    const ToolRun run = tool(c.args);
    EXPECT_EQ(run.status, 3) << c.args[2];
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
  }
  // Even build writes nothing when a source is missing: no slot file appears.
  EXPECT_FALSE(std::filesystem::exists(join_path(dir_, "Prova_P1.sim")));
}

// Without --werror the warnings leave status 0 and 'ok' on standard output; with it the same
// warnings give status 2. The count of 8 covers warnings only: three near-keyword, one
// tunnel-joined, two board-value-lost, one approach-marks-replaced and one stop-marker-replaces.
// The two notes are not counted.
TEST_F(CheckTest, WarningsPointAtTheirLinesAndFailOnlyWithWerror) {
  write("W_linea.txt",
        "[generale]\r\nlunghezza percorso, 3000\r\nsfondo un, 1\r\n[curve]\r\n"
        "pendenzza, 0, 5\r\nmontagna, 0, 500, 1\r\nmontagna, 600, 1000, 2\r\n"
        "indicatori_vmax, 1500, 90, 90, 90, 12, 62, 0, 0, 0\r\n[fine]\r\n");
  write("W_W1-.txt",
        "[generale]\r\nsegnale, 1400, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\n"
        "segnale, 1600, 1, 5, 1, 1, 0, 2, 2, 1, 1, 0\r\n"
        "segnale, 1050, 1, 5, 1, 1, 0, 2, 2, 1, 1, 0\r\n"
        "stazione, 1000, 5, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, A\r\n"
        "segnal, 5000\r\nvelocita, 0, 90\r\n[fine]\r\n");
  const std::string line = join_path(dir_, "W_linea.txt") + ":",
                    service = join_path(dir_, "W_W1-.txt") + ":";
  const std::string expected =
      line +
      "3:1: warning: 'sfondo un' is no keyword and is ignored; did you mean 'sfondo uno'? "
      "[near-keyword]\n" +
      line +
      "5:1: warning: 'pendenzza' is no keyword and is ignored; did you mean 'pendenza'? "
      "[near-keyword]\n" +
      line +
      "7:1: warning: this tunnel starts 150 m or less after the end of the previous one and takes "
      "type 3 instead of 2 [tunnel-joined]\n" +
      line +
      "8:1: warning: the board's d-side speed 62 is not a multiple of 5 below 100 and will not "
      "read back as itself [board-value-lost]\n" +
      line +
      "8:1: warning: the board's stripe counts 12 and 0 do not both lie between 0 and 9 "
      "[board-value-lost]\n" +
      service +
      "3:1: warning: the approach marks of this signal replace those of the signal of line 2, at "
      "1400 m in cells 27, 25 [approach-marks-replaced]\n" +
      service + "2:1: note: the signal was laid by this entry\n" + service +
      "5:1: warning: the station's stop marker replaces the signal of line 4, at 1050 m "
      "[stop-marker-replaces]\n" +
      service + "4:1: note: the signal was laid by this entry\n" + service +
      "6:1: warning: 'segnal' is no keyword and is ignored; did you mean 'segnale'? "
      "[near-keyword]\n";
  const ToolRun run = tool({"check", "--dir", dir_, "--name", "W", "--code", "W1"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "ok\n");
  EXPECT_EQ(headlines(run.err), expected);
  const ToolRun strict = tool({"check", "--dir", dir_, "--name", "W", "--code", "W1", "--werror"});
  EXPECT_EQ(strict.status, 2);
  EXPECT_EQ(headlines(strict.err), expected + "scenario-tool: 8 warning(s) treated as errors\n");
}

// Each command's help is asked for in three ways: '--help', '-h' after other options, and 'help
// COMMAND'. Each must print to standard output with status 0 and nothing on standard error. rfind
// at position 0 is a starts-with test, and the space after the command name keeps a longer name
// from matching.
TEST(ToolUsageTest, EachCommandsHelpAndTheVersionGoToStandardOutput) {
  for (const std::string command : {"build", "check", "new", "generate", "dump", "plan", "serve",
                                    "package", "explain", "lsp"}) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {command, "--help"}, {command, "--dir", "x", "-h"}, {"help", command}}) {
      const ToolRun run = tool(args);
      EXPECT_EQ(run.status, 0) << command;
      EXPECT_EQ(run.err, "") << command;
      EXPECT_EQ(run.out.rfind("usage: scenario-tool " + command + " ", 0), 0u) << run.out;
      EXPECT_NE(run.out.find("exit status:"), std::string::npos) << command;
    }
  }
  const ToolRun version = tool({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "scenario-tool 1.0.0\n");
  // An unknown command given to help is a usage error: status 64, with nothing on standard output.
  const ToolRun unknown = tool({"help", "frobnicate"});
  EXPECT_EQ(unknown.status, 64);
  EXPECT_EQ(unknown.out, "");
}

// The plain '--help' must list check's synopsis. Each bad line ends with status 64 and a message
// starting 'scenario-tool: ': a missing --code, an unknown option, a NAME with a letter outside
// Windows-1252, and an unknown command.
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

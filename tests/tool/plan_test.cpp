// `scenario-tool plan`: reading the compiled files and the command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "finish/build.h"
#include "generator/generator.h"
#include "plan/plan_fixture.h"
#include "plan/svg_labels.h"
#include "platform/memory_file_system.h"
#include "sources/text_writer.h"
#include "tool/tool_run.h"

namespace brevanto {
namespace {

// The build of two text sources in memory, drawn as the plan command draws it.
PlanInput built_plan(const ScenarioIdentity& id,
                     const std::function<void(MemoryFileSystem&, const ScenarioPaths&)>& write) {
  // Writes the sources with write into an in-memory file system under /s, runs memorizza_percorso
  // on build b, and turns the compiled track, the slots and the plan path of the grid into a plan
  // input, leaving its last three parts empty.
  Build b;
  b.identity = id;
  b.paths = scenario_paths("/s", id);
  MemoryFileSystem fs;
  write(fs, b.paths);
  std::ostringstream out, err;
  Console console{out, err};
  memorizza_percorso(b, fs, console, 1);
  // A nonzero status fails the test, but the build is still returned and drawn.
  EXPECT_EQ(b.status.code, 0);
  return PlanInput{b.track, b.slots, plan_path(b.grid), {}, {}, {}};
}

// The embedded scenario and the longest generated line, whole and in part:
// no two texts of the picture overlap.
TEST(PlanOfRealScenarios, NoTwoTextsOverlap) {
  const PlanInput embedded =
      built_plan(embedded_identity(), [](MemoryFileSystem& fs, const ScenarioPaths& paths) {
        dati_linea(fs, paths);
        dati_treno(fs, paths);
      });
  const PlanInput large =
      built_plan({"Grande", "G1"}, [](MemoryFileSystem& fs, const ScenarioPaths& paths) {
        const GeneratedSources s = generate_scenario(kLongestGeneratedLine, 1);
        fs.files()[paths.line_description] = s.line_description;
        fs.files()[paths.service_description] = s.service_description;
      });
  // Each scenario is drawn twice or more: once whole, and again through windows given in metres.
  const std::pair<const PlanInput*, PlanView> cases[] = {
      {&embedded, {}},
      {&embedded, {4000.0, 9000.0}},
      {&large, {}},
      {&large, {100000.0, 160000.0}},  // still an overview
      {&large, {500000.0, 520000.0}},  // every object drawn
  };
  for (const auto& [in, view] : cases) {
    const std::string svg = plan_svg(*in, view);
    const std::vector<std::string> overlaps = overlapping_labels(svg);
    // gtest evaluates the streamed message only when the expectation fails, which is when overlaps
    // is non-empty, so front() is not called on an empty list.
    EXPECT_TRUE(overlaps.empty()) << view.from.value_or(0) << " m: " << overlaps.size()
                                  << " overlaps, first " << overlaps.front();
    // More than 40 labels keeps an almost empty picture from passing the overlap check trivially.
    EXPECT_GT(svg_labels(svg).size(), 40u);
  }
}

// Writes the three compiled files under the names that plan looks for when given --name Prova
// --code P1.
void write_compiled(const Build& b, const std::string& dir) {
  std::ofstream(dir + "/Prova_linea.dat", std::ios::binary) << geometry_file_bytes(b);
  std::ofstream(dir + "/Prova_P1.sim", std::ios::binary) << slot_file_bytes(b);
  std::ofstream(dir + "/Prova_P1.dat", std::ios::binary) << track_file_bytes(b);
}

TEST(PlanCommand, ReadsTheThreeFilesAndWritesTheSvg) {
  const ScratchFolder folder;
  const std::string& dir = folder.path();
  write_compiled(line_fixture(), dir);
  const std::vector<std::string> args = {"plan",   "--dir", dir,  "--name",         "Prova",
                                         "--code", "P1",    "-o", dir + "/plan.svg"};
  ASSERT_EQ(tool(args).status, 0);
  std::stringstream svg;
  svg << std::ifstream(dir + "/plan.svg").rdbuf();
  EXPECT_NE(svg.str().find(">Citt\xC3\xA0</text>"), std::string::npos);

  // A few bytes in place of the slot file must give status 2 with the file named; with the track
  // file removed as well, status 3 and the track file's name are expected.
  std::ofstream(dir + "/Prova_P1.sim", std::ios::binary) << "short";
  ToolRun run = tool(args);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("Prova_P1.sim: not a slot file"), std::string::npos) << run.err;
  std::filesystem::remove(dir + "/Prova_P1.dat");
  run = tool(args);
  EXPECT_EQ(run.status, 3);
  EXPECT_NE(run.err.find("Prova_P1.dat"), std::string::npos) << run.err;
  // With no -o, the command line is refused with status 64.
  EXPECT_EQ(tool({"plan", "--name", "Prova", "--code", "P1"}).status, 64);  // no -o
}

TEST(PlanCommand, AStretchInKilometres) {
  const ScratchFolder folder;
  const std::string& dir = folder.path();
  write_compiled(line_fixture(), dir);
  const std::vector<std::string> base = {"plan",   "--dir", dir,  "--name",         "Prova",
                                         "--code", "P1",    "-o", dir + "/plan.svg"};
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> args = base;
    args.insert(args.end(), more.begin(), more.end());
    return tool(args);
  };
  // Kilometres on the command line show as metres in the picture: 0.5 to 1.5 km becomes 500 m to
  // 1500 m.
  ASSERT_EQ(with({"--from", "0.5", "--to", "1.5"}).status, 0);
  std::stringstream svg;
  svg << std::ifstream(dir + "/plan.svg").rdbuf();
  EXPECT_NE(svg.str().find("shown 500 m to 1500 m"), std::string::npos);
  // Each wrong stretch is a command-line error with status 64: a non-number, a negative value, a
  // reversed range, and a start past the end of the fixture's track at 8.998 km.
  const std::pair<std::vector<std::string>, std::string> wrong[] = {
      {{"--from", "x"}, "--from wants kilometres from the start of the line, not 'x'"},
      {{"--to", "-1"}, "--to wants kilometres"},
      {{"--from", "2", "--to", "1"}, "--to must lie beyond --from"},
      {{"--from", "50"}, "nothing to draw: the track ends at 8.998 km"},
  };
  for (const auto& [args, message] : wrong) {
    const ToolRun run = with(args);
    EXPECT_EQ(run.status, 64) << args[0];
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
  }
}

// A build rejected at a signal: the files hold what was read before it, and
// the picture says where the reading stopped; an accepted one draws no banner.
TEST(PlanCommand, ARejectedBuildIsDrawnUnderABannerWithTheRejection) {
  const ScratchFolder folder;
  const std::string& dir = folder.path();
  std::ofstream(dir + "/Prova_linea.txt", std::ios::binary)
      << "[generale]\r\nlunghezza percorso, 3000\r\n[indicazioni]\r\n"
         "cartello_indicatore, 425, (A)\r\n[fine]\r\n";
  std::ofstream(dir + "/Prova_P1-.txt", std::ios::binary)
      << "[generale]\r\nvelocita, 0, 90\r\nsegnale, 450, 2,4,1,1,0, 2,2,1,1, 255\r\n"
         "velocita, 2000, 60\r\n[fine]\r\n";
  const std::vector<std::string> names = {"--dir", dir, "--name", "Prova", "--code", "P1"};
  std::vector<std::string> build = {"build"}, plan = {"plan", "-o", dir + "/plan.svg"};
  build.insert(build.end(), names.begin(), names.end());
  plan.insert(plan.end(), names.begin(), names.end());
  // build exits 2 on the rejection but still leaves files behind, and plan must draw them and
  // succeed.
  ASSERT_EQ(tool(build).status, 2);
  ASSERT_EQ(tool(plan).status, 0);
  std::stringstream svg;
  svg << std::ifstream(dir + "/plan.svg").rdbuf();
  // The banner's title begins with the folder path and goes on to the rejection message with the
  // source line and both objects.
  EXPECT_NE(svg.str().find("<g class=\"rejection\"><title>" + dir), std::string::npos);
  EXPECT_NE(svg.str().find("Prova_P1-.txt:3: signal on an occupied "
                           "cell: cell 10 already holds the indication board of line 4 of the "
                           "line description, at 425 m (code 16, at 450 m)</title>"),
            std::string::npos)
      << svg.str().substr(0, 3000);
  // The stretch from the rejected signal at 450 m onward is marked as not compiled.
  EXPECT_NE(svg.str().find("not compiled from 450 m on"), std::string::npos);
  EXPECT_NE(svg.str().find("<g class=\"not-compiled\">"), std::string::npos);
  // The cell both objects want, with the message that names them.
  EXPECT_NE(svg.str().find("<g class=\"conflict\"><title>conflict at 450 m: signal on an occupied"),
            std::string::npos);

  // With the signal moved to 1450 m the conflict is gone; an accepted build must draw neither a
  // banner nor a not-compiled stretch.
  std::ofstream(dir + "/Prova_P1-.txt", std::ios::binary)
      << "[generale]\r\nvelocita, 0, 90\r\nsegnale, 1450, 2,4,1,1,0, 2,2,1,1, 255\r\n[fine]\r\n";
  ASSERT_EQ(tool(build).status, 0);
  ASSERT_EQ(tool(plan).status, 0);
  std::stringstream accepted;
  accepted << std::ifstream(dir + "/plan.svg").rdbuf();
  EXPECT_EQ(accepted.str().find("class=\"rejection\""), std::string::npos);
  EXPECT_EQ(accepted.str().find("not compiled"), std::string::npos);
}

}  // namespace
}  // namespace brevanto

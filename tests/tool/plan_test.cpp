// `scenario-tool plan`: the picture of a small compiled line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "finish/encoders.h"
#include "line_reader/geometry.h"
#include "tool/plan.h"
#include "tool/plan_layout.h"
#include "tool/tool_run.h"

namespace brevanto {
namespace {

// A line of 2000 m that runs straight along +y, as the geometry file holds
// it, with two stations, a tunnel, a signal and an indication board.
Build line_fixture() {
  Build b;
  b.T = 2000 + 7000;
  b.N = b.T / 50;
  b.has_track = true;
  b.track.assign(static_cast<size_t>(b.N) + 1, TrackCell{});
  for (TrackCell& c : b.track) c = TrackCell{.velocita = 18, .pendenza = 100, .aderenza = 100};
  for (size_t c = 10; c < 20; ++c) b.track[c].montagna = 2;
  b.track[9].oggetto = kSignal;
  b.track[12] = TrackCell{.oggetto = kIndicationBoard, .dato1 = 80};
  b.slots[1] = ScenarioSlot{
      .tipo = 23, .valore1 = -250, .valore2 = 250, .valore3 = 0, .testo = "Alpha & <Beta> \"1\""};
  b.slots[2] = ScenarioSlot{
      .tipo = 11, .valore1 = 1500, .valore2 = 2000, .valore3 = 1750, .testo = "Citt\xE0"};
  b.slots[80].testo = "(Stazione  )(Citt\xE0 )(a 250M  )";
  b.slots[kSlotSizes].valore2 = 2000;
  b.slots[kSlotScenery].testo = "Prova";
  b.slots[kSlotCabClock].testo = "P1";
  b.grid.create(b.T);
  set_origin(b.grid);
  straight_run(b.grid, b.T - 2, kNoCounterLimit);  // x 0 and y the metre, up to T - 2
  return b;
}

PlanInput input_of(const Build& b) {
  const std::string bytes = geometry_file_bytes(b);
  const auto layout = geometry_layout(bytes.size(), read_at_bytes(bytes));
  return PlanInput{b.track, b.slots,
                   plan_path(std::get<GeometryLayout>(layout), read_at_bytes(bytes))};
}

// Elements open and close in order, and every '&' starts a character reference.
bool balanced_xml(const std::string& xml) {
  std::vector<std::string> open;
  for (size_t i = xml.find('<'); i != std::string::npos; i = xml.find('<', i + 1)) {
    const size_t end = xml.find('>', i);
    if (end == std::string::npos) return false;
    const std::string tag = xml.substr(i + 1, end - i - 1);
    if (tag.front() == '?' || tag.back() == '/') continue;
    const std::string name =
        tag.substr(tag.front() == '/', tag.find_first_of(" />", 1) - (tag.front() == '/'));
    if (tag.front() != '/') {
      open.push_back(name);
    } else if (open.empty() || open.back() != name) {
      return false;
    } else {
      open.pop_back();
    }
  }
  for (size_t i = xml.find('&'); i != std::string::npos; i = xml.find('&', i + 1)) {
    const size_t semicolon = xml.find(';', i);
    if (semicolon == std::string::npos || semicolon - i > 6) return false;
  }
  return open.empty();
}

TEST(PlanSvg, NamesStationsAndBoardsInEscapedUtf8) {
  const std::string svg = plan_svg(input_of(line_fixture()));
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_TRUE(svg.ends_with("</svg>\n"));
  EXPECT_TRUE(balanced_xml(svg));
  EXPECT_NE(svg.find(">Alpha &amp; &lt;Beta&gt; &quot;1&quot;</text>"), std::string::npos);
  EXPECT_NE(svg.find(">Citt\xC3\xA0</text>"), std::string::npos);
  EXPECT_NE(svg.find(">Stazione / Citt\xC3\xA0 / a 250M</text>"), std::string::npos);
  EXPECT_NE(svg.find(">Prova P1</text>"), std::string::npos);
}

TEST(PlanSvg, EmptyGeometryStillGivesAPicture) {
  PlanInput in = input_of(line_fixture());
  in.plan.clear();
  const std::string svg = plan_svg(in);
  EXPECT_TRUE(balanced_xml(svg));
  EXPECT_NE(svg.find("holds no plan coordinates"), std::string::npos);
}

TEST(PlanLayout, TurnsTheLineToRunLeftToRightInsideTheBox) {
  const PlanInput in = input_of(line_fixture());
  const PlanProjection proj(in.plan, 2000, 1000, 300);
  EXPECT_NEAR(proj.at(0).x, 0, 1e-6);
  EXPECT_NEAR(proj.at(8998).x, 1000, 1e-6);  // the last metre computed
  EXPECT_NEAR(proj.at(1000).y, proj.at(0).y, 1e-6);
  EXPECT_NEAR(proj.at(1e9).x, 1000, 1e-6);  // clamped to the computed metres
  EXPECT_NEAR(proj.y_axis().x, 1, 1e-9);    // the file's +y now points right
}

TEST(PlanLayout, LabelsTakeTheFirstRowWhereTheyFit) {
  LabelRows rows(0, 500, 3);
  EXPECT_EQ(rows.place(100, 60).row, 0);
  EXPECT_EQ(rows.place(120, 60).row, 1);
  EXPECT_EQ(rows.place(300, 60).row, 0);
  EXPECT_EQ(rows.place(110, 60).row, 2);
  EXPECT_EQ(rows.place(105, 60).row, 2);  // no room left: the last row
  EXPECT_EQ(rows.rows_used(), 3);
  const LabelRows::Placed edge = rows.place(490, 60);
  EXPECT_EQ(edge.x, 440);  // kept inside the strip
}

TEST(PlanLayout, BoardCaptions) {
  const std::pair<const char*, const char*> cases[] = {
      {"(Stazione    )(P.ta venezia)(a 250M      )", "Stazione / P.ta venezia / a 250M"},
      {"(INIZIO  )(TRATTA  )(BREVANTO)", "INIZIO / TRATTA / BREVANTO"},
      {"  plain text ", "plain text"},
      {"(   )()", ""},
      {"(Citt\xE0)", "Citt\xC3\xA0"},
  };
  for (const auto& [text, caption] : cases) EXPECT_EQ(board_caption(text), caption) << text;
}

TEST(PlanCommand, ReadsTheThreeFilesAndWritesTheSvg) {
  const TempFolder folder;
  const std::string& dir = folder.path();
  const Build b = line_fixture();
  std::ofstream(dir + "/Prova_linea.dat", std::ios::binary) << geometry_file_bytes(b);
  std::ofstream(dir + "/Prova_P1.sim", std::ios::binary) << slot_file_bytes(b);
  std::ofstream(dir + "/Prova_P1.dat", std::ios::binary) << track_file_bytes(b);
  const std::vector<std::string> args = {"plan",   "--dir", dir,  "--name",         "Prova",
                                         "--code", "P1",    "-o", dir + "/plan.svg"};
  ASSERT_EQ(tool(args).status, 0);
  std::stringstream svg;
  svg << std::ifstream(dir + "/plan.svg").rdbuf();
  EXPECT_NE(svg.str().find(">Citt\xC3\xA0</text>"), std::string::npos);

  std::ofstream(dir + "/Prova_P1.sim", std::ios::binary) << "short";
  ToolRun run = tool(args);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("Prova_P1.sim: not a slot file"), std::string::npos) << run.err;
  std::filesystem::remove(dir + "/Prova_P1.dat");
  run = tool(args);
  EXPECT_EQ(run.status, 3);
  EXPECT_NE(run.err.find("Prova_P1.dat"), std::string::npos) << run.err;
  EXPECT_EQ(tool({"plan", "--name", "Prova", "--code", "P1"}).status, 64);  // no -o
}

}  // namespace
}  // namespace brevanto

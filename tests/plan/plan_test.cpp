// The plan picture of a small compiled line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "plan/layout.h"
#include "plan/plan_fixture.h"
#include "plan/svg_labels.h"
#include "platform/cp1252.h"

namespace brevanto {
namespace {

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
  in.path.clear();
  const std::string svg = plan_svg(in);
  EXPECT_TRUE(balanced_xml(svg));
  EXPECT_NE(svg.find("holds no plan coordinates"), std::string::npos);
}

TEST(PlanLayout, TurnsTheLineToRunLeftToRightInsideTheBox) {
  const PlanInput in = input_of(line_fixture());
  const PlanProjection proj(in.path, MetreRange{0, 8998}, 2000, 1000, 300);
  EXPECT_NEAR(proj.at(0).x, 0, 1e-6);
  EXPECT_NEAR(proj.at(8998).x, 1000, 1e-6);  // the last metre computed
  EXPECT_NEAR(proj.at(1000).y, proj.at(0).y, 1e-6);
  EXPECT_NEAR(proj.at(1e9).x, 1000, 1e-6);  // clamped to the computed metres
  EXPECT_NEAR(proj.y_axis().x, 1, 1e-9);    // the file's +y now points right
}

TEST(PlanLayout, LabelsTakeTheFirstRowWhereTheyFit) {
  LabelRows rows(0, 500, 3);
  EXPECT_EQ(rows.place(100, 60)->row, 0);
  EXPECT_EQ(rows.place(120, 60)->row, 1);
  EXPECT_EQ(rows.place(300, 60)->row, 0);
  EXPECT_EQ(rows.place(110, 60)->row, 2);
  EXPECT_FALSE(rows.place(105, 60));  // no room left: left out
  EXPECT_EQ(rows.rows_used(), 3);
  EXPECT_EQ(rows.place(490, 60)->x, 440);  // kept inside the strip
}

TEST(PlanLayout, LabelSpaceTakesOnlyFreeRoomAndCountsTheRest) {
  LabelSpace space;
  EXPECT_TRUE(space.try_take({0, 0, 100, 10}, "a"));
  EXPECT_TRUE(space.try_take({100, 0, 150, 10}, "b"));    // touching is not overlapping
  EXPECT_FALSE(space.try_take({60, 5, 70, 20}, "c"));     // inside the first
  EXPECT_FALSE(space.try_take({-500, 9, 500, 12}, "d"));  // across both, over many columns
  EXPECT_TRUE(space.try_take({60, 10, 70, 20}, "e"));
  EXPECT_EQ(space.left_out(), 2);
  EXPECT_EQ(space.left_out_labels(), (std::vector<std::string>{"c", "d"}));
}

TEST(PlanLayout, RangeIsTheLineAndAShortMarginUnlessAsked) {
  const PlanInput in = input_of(line_fixture());  // 2000 m of line, 8998 m of track
  struct Case {
    PlanView view;
    std::optional<std::pair<double, double>> range;
  };
  const Case cases[] = {
      {{}, {{0, 2200}}},  // a margin of 200 m, not the 7 km of track
      {{500.0, 1500.0}, {{500, 1500}}},
      {{1500.0, std::nullopt}, {{1500, 2200}}},
      {{std::nullopt, 9999999.0}, {{0, 8998}}},  // clamped to the track
      {{9000.0, 9500.0}, std::nullopt},          // beyond the track's end
      {{1000.0, 1000.0}, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<MetreRange> r = plan_range(in, c.view);
    ASSERT_EQ(r.has_value(), c.range.has_value());
    if (r) {
      EXPECT_EQ(r->from, c.range->first);
      EXPECT_EQ(r->to, c.range->second);
    }
  }
}

TEST(PlanSvg, AStretchDrawsOnlyWhatStandsInIt) {
  const PlanInput in = input_of(line_fixture());
  const std::string part = plan_svg(in, PlanView{1000.0, 2000.0});
  EXPECT_TRUE(balanced_xml(part));
  EXPECT_NE(part.find(">Citt\xC3\xA0</text>"), std::string::npos);   // stops at 1750 m
  EXPECT_EQ(part.find(">Alpha &amp; &lt;Beta"), std::string::npos);  // stops at 0 m
  EXPECT_NE(part.find("shown 1000 m to 2000 m"), std::string::npos);
}

// A board with a long text in every cell, and speed boards between the
// stations' stops: far more than the rows can hold.
TEST(PlanSvg, CrowdedLabelsNeverOverlapAndTheLeftOutAreCounted) {
  Build b = line_fixture();
  b.slots[80].testo = "(Stazione di prova alta)(Citt\xE0 di sopra e sotto)(a 250 metri)";
  const TrackCell profile{.velocita = 18, .pendenza = 100, .aderenza = 100};
  for (size_t c = 2; c < 45; ++c) {
    b.track[c] = profile;
    b.track[c].oggetto = c % 3 == 0 ? kSpeedBoard : kIndicationBoard;
    b.track[c].dato1 = static_cast<int16_t>(c % 3 == 0 ? 90 * 20 : 80);
  }
  const std::string svg = plan_svg(input_of(b));
  const std::vector<std::string> overlaps = overlapping_labels(svg);
  EXPECT_TRUE(overlaps.empty()) << overlaps.size() << " overlaps, first: " << overlaps.front();
  EXPECT_NE(svg.find(" labels left out for lack of room"), std::string::npos);
  EXPECT_GT(svg_labels(svg).size(), 30u);
  // The title of the count lists them all by text and metres.
  const size_t count_end = svg.find(" labels left out for lack of room");
  const size_t count_start = svg.rfind('>', count_end) + 1;
  const int count = std::stoi(svg.substr(count_start, count_end - count_start));
  const size_t title = svg.find("<title>Left out: ");
  ASSERT_NE(title, std::string::npos);
  const std::string list = svg.substr(title + 17, svg.find("</title>", title) - title - 17);
  if (count <= 40) {
    size_t entries = 1;
    for (size_t at = list.find(" m, "); at != std::string::npos; at = list.find(" m, ", at + 1))
      ++entries;
    EXPECT_EQ(entries, static_cast<size_t>(count)) << list;
  } else {
    EXPECT_TRUE(list.ends_with(" and " + std::to_string(count - 40) + " more")) << list;
  }
}

// Two speed boards 50 m apart, drawn over the whole track: the second's
// value has no room, and the count says so in the singular, naming it.
TEST(PlanSvg, OneLabelLeftOutIsNamed) {
  Build b = line_fixture();
  for (const size_t c : {30, 31}) {
    b.track[c].oggetto = kSpeedBoard;
    b.track[c].dato1 = static_cast<int16_t>(c == 30 ? 120 * 20 + 19 : 110 * 20 + 19);
  }
  const std::string svg = plan_svg(input_of(b), PlanView{0, 9000});
  EXPECT_NE(svg.find(">1 label left out for lack of room"), std::string::npos) << svg;
  EXPECT_NE(svg.find("<title>Left out: 110/95 at 1500 m</title>"), std::string::npos);
}

// Straight, a right-hand curve of class 4 from metre 600 to 899 and a
// left-hand one of class 6 right after it, overlapping cells 17 and 18.
TEST(PlanLayout, CurvatureFromThePathIsThatOfTheGrid) {
  Build b = line_fixture();
  b.grid.create(b.T);
  set_origin(b.grid);
  straight_run(b.grid, 599, kNoCounterLimit);
  turned_run(b.grid, 899, 0.001, kNoCounterLimit);
  turned_run(b.grid, 1000, -0.003, kNoCounterLimit);
  straight_run(b.grid, b.T - 2, kNoCounterLimit);
  const std::vector<double> from_grid = plan_curvature(b.grid, b.track.size());
  const std::vector<double> from_path = plan_curvature(input_of(b).path, b.track.size());
  ASSERT_EQ(from_grid.size(), from_path.size());
  for (size_t c = 0; c < from_grid.size(); ++c) {
    EXPECT_NEAR(from_grid[c], from_path[c], 1e-9) << "cell " << c;
  }
  EXPECT_EQ(from_grid[11], 0);
  EXPECT_EQ(from_grid[12], 0.001);
  EXPECT_EQ(from_grid[17], 0.001);
  EXPECT_EQ(from_grid[18], -0.003);  // the sharper one
  EXPECT_EQ(from_grid[20], -0.003);  // metre 1000
  EXPECT_EQ(from_grid[21], 0);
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

}  // namespace
}  // namespace brevanto

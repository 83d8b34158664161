// The plan of the line: curve classes, straight and turned runs.
#include "line_reader/geometry.h"

#include <gtest/gtest.h>

#include "line_fixture.h"

namespace brevanto::testing {
namespace {

TEST(Geometry, CurveClassAndSide) {
  const struct {
    std::string_view field;
    std::optional<double> kappa;
  } cases[] = {
      {"curvas5", -0.002},       {"curvad5", 0.002},      {"CURVAS2", -0.0002},
      {"curvad6", 0.003},        {"curvad21", 0.0001},    {"curvad43", 0.0004},
      {"curvad7", std::nullopt}, {"curva", std::nullopt}, {"curvad4", 0.001},
  };
  for (const auto& c : cases) EXPECT_EQ(curve_kappa(c.field), c.kappa) << c.field;
}

GeometryGrid grid_to(int64_t t) {
  GeometryGrid g;
  g.create(t);
  set_origin(g);
  return g;
}

TEST(Geometry, Runs) {
  GeometryGrid g = grid_to(100);
  EXPECT_EQ(g.y[1], 1.0);
  EXPECT_TRUE(straight_run(g, 10, kMetreCounterLimit));
  EXPECT_EQ(g.next, 11);
  EXPECT_EQ(g.x[10], 0.0);
  EXPECT_EQ(g.y[10], 10.0);
  // One turned metre rotates the step (0, 1) by kappa to (kappa, 1).
  EXPECT_TRUE(turned_run(g, 11, 0.5, kMetreCounterLimit));
  EXPECT_EQ(g.x[11], 0.5);
  EXPECT_EQ(g.y[11], 11.0);
  // The next step turns (0.5, 1) into (0.5 + 0.5, 1 - 0.25).
  EXPECT_TRUE(turned_run(g, 12, 0.5, kMetreCounterLimit));
  EXPECT_EQ(g.x[12], 1.5);
  EXPECT_EQ(g.y[12], 11.75);
  EXPECT_TRUE(straight_run(g, 13, kMetreCounterLimit));
  EXPECT_EQ(g.x[13], 2.5);
  EXPECT_EQ(g.y[13], 12.5);
  // An end already behind the counter computes nothing.
  EXPECT_TRUE(turned_run(g, 5, 0.5, kMetreCounterLimit));
  EXPECT_EQ(g.next, 14);
}

TEST(Geometry, LimitsOfTheRuns) {
  GeometryGrid past = grid_to(100);
  EXPECT_THROW(turned_run(past, 101, 0.001, kNoCounterLimit), ReadFailure);
  EXPECT_EQ(past.next, 101);  // metres up to the last one stay
  EXPECT_NE(past.x[100], 0.0);

  GeometryGrid counted = grid_to(100);
  EXPECT_FALSE(straight_run(counted, 90, 50));
  EXPECT_EQ(counted.next, 51);

  GeometryGrid missing;
  EXPECT_THROW(set_origin(missing), ReadFailure);
  EXPECT_THROW(straight_run(missing, 10, kNoCounterLimit), ReadFailure);
}

TEST(Geometry, OverlappingCurveContinuesFromTheCounter) {
  LineFixture overlap;
  overlap.read(general(1000) + "curvad1, 10, 20\ncurvas1, 20, 5\n[fine]\n");
  LineFixture alone;
  alone.read(general(1000) + "curvad1, 10, 20\n[fine]\n");
  // The second curve ends behind the counter: nothing of it is computed.
  EXPECT_EQ(overlap.b.status.code, 0);
  EXPECT_EQ(overlap.b.grid.x, alone.b.grid.x);
  EXPECT_EQ(overlap.b.grid.y, alone.b.grid.y);

  LineFixture reversed;
  reversed.read(general(1000) + "curvad1, 10, 20\ncurvas1, 20, 30\n[fine]\n");
  const GeometryGrid& g = reversed.b.grid;
  // Metres 31 to 50 turn left from the step at metre 30, with no straight run.
  EXPECT_EQ(g.x[30], alone.b.grid.x[30]);
  EXPECT_LT(g.x[51] - g.x[50], alone.b.grid.x[51] - alone.b.grid.x[50]);
  const double step_at_30 = g.x[30] - g.x[29];
  EXPECT_LT(g.x[31] - g.x[30], step_at_30);
  EXPECT_EQ(g.next, 7999);
}

}  // namespace
}  // namespace brevanto::testing

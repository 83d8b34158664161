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
  EXPECT_EQ(grid_columns(g).y[1], 1.0);
  EXPECT_TRUE(straight_run(g, 10, kMetreCounterLimit));
  EXPECT_EQ(g.next, 11);
  // One turned metre rotates the step (0, 1) by kappa to (kappa, 1); the next
  // turns (0.5, 1) into (0.5 + 0.5, 1 - 0.25).
  EXPECT_TRUE(turned_run(g, 11, 0.5, kMetreCounterLimit));
  EXPECT_TRUE(turned_run(g, 12, 0.5, kMetreCounterLimit));
  EXPECT_TRUE(straight_run(g, 13, kMetreCounterLimit));
  // An end already behind the counter computes nothing.
  EXPECT_TRUE(turned_run(g, 5, 0.5, kMetreCounterLimit));
  EXPECT_EQ(g.next, 14);
  const GridColumns c = grid_columns(g);
  const struct {
    size_t m;
    double x, y;
  } metres[] = {{10, 0.0, 10.0}, {11, 0.5, 11.0}, {12, 1.5, 11.75}, {13, 2.5, 12.5}, {14, 0, 0}};
  for (const auto& m : metres) {
    EXPECT_EQ(c.x[m.m], m.x) << m.m;
    EXPECT_EQ(c.y[m.m], m.y) << m.m;
  }
}

TEST(Geometry, LimitsOfTheRuns) {
  GeometryGrid past = grid_to(100);
  EXPECT_THROW(turned_run(past, 101, 0.001, kNoCounterLimit), ReadFailure);
  EXPECT_EQ(past.next, 101);  // metres up to the last one stay
  EXPECT_NE(grid_columns(past).x[100], 0.0);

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
  const GridColumns alone_columns = grid_columns(alone.b.grid);
  EXPECT_EQ(grid_columns(overlap.b.grid).x, alone_columns.x);
  EXPECT_EQ(grid_columns(overlap.b.grid).y, alone_columns.y);

  LineFixture reversed;
  reversed.read(general(1000) + "curvad1, 10, 20\ncurvas1, 20, 30\n[fine]\n");
  const std::vector<double> x = grid_columns(reversed.b.grid).x;
  const std::vector<double>& alone_x = alone_columns.x;
  // Metres 31 to 50 turn left from the step at metre 30, with no straight run.
  EXPECT_EQ(x[30], alone_x[30]);
  EXPECT_LT(x[51] - x[50], alone_x[51] - alone_x[50]);
  const double step_at_30 = x[30] - x[29];
  EXPECT_LT(x[31] - x[30], step_at_30);
  EXPECT_EQ(reversed.b.grid.next, 7999);
}

}  // namespace
}  // namespace brevanto::testing

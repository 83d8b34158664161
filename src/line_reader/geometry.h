#pragma once
// The plan of the line, metre by metre: straight steps repeat the step that
// led to the previous metre, turned steps rotate it a little at every metre.
// The reader records which metres take which step; the coordinates are
// computed from that record, in order, where they are wanted.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "model/records.h"

namespace brevanto {

// The body's metre counter may not pass this; the final straight run may.
constexpr int64_t kMetreCounterLimit = 1000000;
constexpr int64_t kNoCounterLimit = INT64_MAX;

// Metres 0 and 1: the line leaves the origin heading along +y. A grid that
// does not exist is a run-time failure of the reading.
void set_origin(GeometryGrid& g);

// Takes the metres from g.next up to `last` with the straight step (kappa
// 0) or the turned step (kappa per metre, positive turning right), advancing
// g.next past each. Returns false as soon as g.next passes `counter_limit`.
// A metre beyond the grid is a run-time failure of the reading; the metres
// taken before it stay.
bool straight_run(GeometryGrid& g, int64_t last, int64_t counter_limit);
bool turned_run(GeometryGrid& g, int64_t last, double kappa, int64_t counter_limit);

// The curvature per metre a curve keyword field gives: its class digit, the
// first of 1 to 6 found (tested in that order), negated when the field holds
// an "s" of either case (a left-hand curve). Nothing when there is no digit.
std::optional<double> curve_kappa(std::string_view field);

// The last two metres computed, from which the next one follows.
struct PlanStep {
  double x2 = 0, y2 = 0;  // the metre before the last
  double x1 = 0, y1 = 1;  // the last; at first metres 0 and 1, the origin

  // Every operation is written in the order the steps are defined and kept in
  // 8-byte reals: the grid must come out bit for bit the same on every build,
  // so nothing may be fused or reassociated.
  void straight() {
    const double dx = x1 - x2;
    const double dy = y1 - y2;
    advance(x1 + dx, y1 + dy);
  }
  void turned(double kappa) {
    const double dx = x1 - x2;
    const double dy = y1 - y2;
    const double turned_dx = dx + kappa * dy;
    const double turned_dy = dy - kappa * dx;
    advance(x1 + turned_dx, y1 + turned_dy);
  }
  void advance(double x, double y) {
    x2 = x1;
    y2 = y1;
    x1 = x;
    y1 = y;
  }
};

// Computes the metres of a grid, 2 to g.next - 1, in order and hands them on
// in blocks: visit(x, y, count) with the coordinates of `count` metres that
// follow the ones handed on before. Computing a block apart from handing it
// on keeps the step chain in registers.
template <typename Visit>
void walk_grid(const GeometryGrid& g, Visit visit) {
  constexpr int64_t kBlock = 1024;
  double x[kBlock];
  double y[kBlock];
  int64_t filled = 0;
  PlanStep step;
  int64_t metre = 2;
  for (const GeometryRun& run : g.runs) {
    while (metre < run.end) {
      const int64_t count = std::min(run.end - metre, kBlock - filled);
      for (int64_t i = filled; i < filled + count; ++i) {
        if (run.kappa == 0) {
          step.straight();
        } else {
          step.turned(run.kappa);
        }
        x[i] = step.x1;
        y[i] = step.y1;
      }
      filled += count;
      metre += count;
      if (filled == kBlock) {
        visit(x, y, filled);
        filled = 0;
      }
    }
  }
  if (filled > 0) visit(x, y, filled);
}

// Every metre 0 to T as two columns indexed by metre, for tests and tools;
// metres not assigned read 0.
struct GridColumns {
  std::vector<double> x, y;
};
GridColumns grid_columns(const GeometryGrid& g);

}  // namespace brevanto

/*
 * Records the line's plan as runs, each holding the metre where it ends and its curvature, and
 * appends them to the grid as the reader moves g.next forward. The coordinates themselves are
 * computed later by walk_grid, which replays the runs in order. set_origin must be called first:
 * it clears the runs and sets the next metre to 2. straight_run and turned_run share one routine
 * that cuts a run short at the grid's last metre or one metre past the counter limit. grid_columns
 * replays the runs into two full columns.
 */
#include "line_reader/geometry.h"

#include <algorithm>

#include "line_reader/keywords.h"
#include "model/build.h"

namespace brevanto {
namespace {

// Takes metres g.next to `last`, each as the loop of the reading would: a
// metre beyond the grid fails before it is taken, and the counter limit is
// tested after each metre taken.
bool run(GeometryGrid& g, int64_t last, int64_t counter_limit, double kappa) {
  // Without a grid and an origin no metre can be taken; the failure reports the metre asked for.
  if (!g.exists || !g.origin_set) throw ReadFailure({FailureKind::kOutsideTrack, last, 0, -1});
  const int64_t start = g.next;
  if (start > last) return true;
  const int64_t beyond_grid = std::max(start, g.last_metre + 1);
  const int64_t at_limit = std::max(start, counter_limit);
  bool failed = false;
  bool within_limit = true;
  int64_t end = last + 1;  // first metre not taken
  // The grid stop wins when it comes at or before the limit metre. Example: with start 2, last 10
  // and grid last metre 5, metres 2 to 5 are taken, then the reading fails. With limit 3 instead,
  // end is 4, so g.next passes 3 and false is returned.
  if (beyond_grid <= last && beyond_grid <= at_limit) {
    end = beyond_grid;
    failed = true;
  } else if (at_limit <= last) {
    end = at_limit + 1;
    within_limit = false;
  }
  // A run's end is exclusive and its start is the previous run's end, so an empty run is never
  // stored. g.next still moves.
  if (end > start) g.runs.push_back(GeometryRun{end, kappa});
  g.next = end;
  // Thrown only after runs and g.next are updated, so the metres taken before the failure stay.
  if (failed) throw ReadFailure({FailureKind::kOutsideGrid, last, 0, g.last_metre});
  return within_limit;
}

}  // namespace

void set_origin(GeometryGrid& g) {
  if (!g.exists || g.last_metre < 1) throw ReadFailure({FailureKind::kOutsideTrack, 1, 0, -1});
  g.origin_set = true;
  g.next = 2;
  // Clearing the runs lets a second call start the plan over.
  g.runs.clear();
}

bool straight_run(GeometryGrid& g, int64_t last, int64_t counter_limit) {
  return run(g, last, counter_limit, 0.0);
}

bool turned_run(GeometryGrid& g, int64_t last, double kappa, int64_t counter_limit) {
  return run(g, last, counter_limit, kappa);
}

GridColumns grid_columns(const GeometryGrid& g) {
  GridColumns c;
  if (!g.exists) return c;
  // The size last_metre + 1 makes each index equal its metre.
  c.x.assign(static_cast<size_t>(g.last_metre + 1), 0.0);
  c.y.assign(static_cast<size_t>(g.last_metre + 1), 0.0);
  if (!g.origin_set) return c;
  // Metre 0 stays at (0, 0) and metre 1 sits at (0, 1), the same values PlanStep starts from.
  c.y[1] = 1.0;
  size_t m = 2;
  walk_grid(g, [&c, &m](const double* x, const double* y, int64_t count) {
    std::copy_n(x, count, c.x.begin() + static_cast<ptrdiff_t>(m));
    std::copy_n(y, count, c.y.begin() + static_cast<ptrdiff_t>(m));
    m += static_cast<size_t>(count);
  });
  return c;
}

std::optional<double> curve_kappa(std::string_view field) {
  static constexpr struct {
    char digit;
    double kappa;
  } kClasses[] = {{'1', 0.0001}, {'2', 0.0002}, {'3', 0.0004},
                  {'4', 0.001},  {'5', 0.002},  {'6', 0.003}};
  for (const auto& c : kClasses) {
    // The digit may stand anywhere in the field, and the table order decides. "c41" finds '1'
    // first and gives 0.0001, or -0.0001 if an "s" or "S" is present.
    if (field.find(c.digit) == std::string_view::npos) continue;
    return has_nocase(field, "s") ? -c.kappa : c.kappa;
  }
  return std::nullopt;
}

}  // namespace brevanto

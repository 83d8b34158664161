#pragma once
// The plan of the line, metre by metre: straight steps repeat the step that
// led to the previous metre, turned steps rotate it a little at every metre.
#include <cstdint>
#include <optional>
#include <string_view>

#include "model/records.h"

namespace brevanto {

// The body's metre counter may not pass this; the final straight run may.
constexpr int64_t kMetreCounterLimit = 1000000;
constexpr int64_t kNoCounterLimit = INT64_MAX;

// Metres 0 and 1: the line leaves the origin heading along +y. A grid that
// does not exist is a run-time failure of the reading.
void set_origin(GeometryGrid& g);

// Computes the metres from g.next up to `last` with the straight step (kappa
// 0) or the turned step (kappa per metre, positive turning right), advancing
// g.next after each. Returns false as soon as g.next passes `counter_limit`.
// A metre beyond the grid is a run-time failure of the reading; the metres
// computed before it stay.
bool straight_run(GeometryGrid& g, int64_t last, int64_t counter_limit);
bool turned_run(GeometryGrid& g, int64_t last, double kappa, int64_t counter_limit);

// The curvature per metre a curve keyword field gives: its class digit, the
// first of 1 to 6 found (tested in that order), negated when the field holds
// an "s" of either case (a left-hand curve). Nothing when there is no digit.
std::optional<double> curve_kappa(std::string_view field);

}  // namespace brevanto

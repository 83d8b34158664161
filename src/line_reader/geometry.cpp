#include "line_reader/geometry.h"

#include "line_reader/keywords.h"
#include "model/build.h"

namespace brevanto {
namespace {

// Every operation below is written in the order the steps are defined and
// kept in 8-byte reals: the grid must come out bit for bit the same on every
// build, so nothing may be fused or reassociated.

inline void straight_step(double* x, double* y, int64_t j) {
  const double dx = x[j - 1] - x[j - 2];
  const double dy = y[j - 1] - y[j - 2];
  x[j] = x[j - 1] + dx;
  y[j] = y[j - 1] + dy;
}

inline void turned_step(double* x, double* y, int64_t j, double kappa) {
  const double dx = x[j - 1] - x[j - 2];
  const double dy = y[j - 1] - y[j - 2];
  const double turned_dx = dx + kappa * dy;
  const double turned_dy = dy - kappa * dx;
  x[j] = x[j - 1] + turned_dx;
  y[j] = y[j - 1] + turned_dy;
}

template <typename Step>
bool run(GeometryGrid& g, int64_t last, int64_t counter_limit, Step step) {
  if (!g.exists || !g.origin_set) throw ReadFailure{};
  double* x = g.x.data();
  double* y = g.y.data();
  int64_t j = g.next;
  while (j <= last) {
    if (j > g.last_metre) {
      g.next = j;
      throw ReadFailure{};
    }
    step(x, y, j);
    ++j;
    if (j > counter_limit) {
      g.next = j;
      return false;
    }
  }
  g.next = j;
  return true;
}

}  // namespace

void set_origin(GeometryGrid& g) {
  if (!g.exists || g.last_metre < 1) throw ReadFailure{};
  g.x[0] = 0.0;
  g.y[0] = 0.0;
  g.x[1] = 0.0;
  g.y[1] = 1.0;
  g.origin_set = true;
  g.next = 2;
}

bool straight_run(GeometryGrid& g, int64_t last, int64_t counter_limit) {
  return run(g, last, counter_limit,
             [](double* x, double* y, int64_t j) { straight_step(x, y, j); });
}

bool turned_run(GeometryGrid& g, int64_t last, double kappa, int64_t counter_limit) {
  return run(g, last, counter_limit,
             [kappa](double* x, double* y, int64_t j) { turned_step(x, y, j, kappa); });
}

std::optional<double> curve_kappa(std::string_view field) {
  static constexpr struct {
    char digit;
    double kappa;
  } kClasses[] = {{'1', 0.0001}, {'2', 0.0002}, {'3', 0.0004},
                  {'4', 0.001},  {'5', 0.002},  {'6', 0.003}};
  for (const auto& c : kClasses) {
    if (field.find(c.digit) == std::string_view::npos) continue;
    return has_nocase(field, "s") ? -c.kappa : c.kappa;
  }
  return std::nullopt;
}

}  // namespace brevanto

/*
 * Turns geometry into a plan path of points, each index being a metre. PlanProjection then
 * rotates, scales and places a metre range of that path in a pixel box, holding a reference to the
 * path, which must outlive it. plan_curvature sums up turns into 50-metre cells. LabelSpace
 * buckets taken label boxes into 64-pixel columns so overlap checks stay local, LabelRows stacks
 * labels in rows, and the rest gives tick spacing and label texts.
 */
#include "plan/layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "line_reader/geometry.h"
#include "platform/cp1252.h"

namespace brevanto {
namespace {

// The extent of a path turned by the angle of cosine c and sine s, looking at
// every stride-th point.
struct Extent {
  // Starts inverted so the first point sets all four bounds; the floor of 1 keeps fit from
  // dividing by zero on a point or an axis-aligned line.
  double min_x = INFINITY, max_x = -INFINITY, min_y = INFINITY, max_y = -INFINITY;
  double width() const { return std::max(max_x - min_x, 1.0); }
  double height() const { return std::max(max_y - min_y, 1.0); }
};

Extent turned_extent(const std::vector<Point>& path, size_t a, size_t b, double c, double s,
                     size_t stride) {
  Extent e;
  // Steps by stride but snaps the last step to b, so the end is always looked at: a=0, b=10,
  // stride 4 visits 0, 4, 8, 10.
  for (size_t i = a; i <= b; i = i + stride > b && i != b ? b : i + stride) {
    // Rotates by minus the angle, so a direction at that angle lies along +x.
    const double tx = path[i].x * c + path[i].y * s, ty = -path[i].x * s + path[i].y * c;
    e.min_x = std::min(e.min_x, tx);
    e.max_x = std::max(e.max_x, tx);
    e.min_y = std::min(e.min_y, ty);
    e.max_y = std::max(e.max_y, ty);
  }
  return e;
}

double fit(const Extent& e, double width, double max_height) {
  // The smaller ratio fits both sides: a 1000 by 200 m extent in an 800 by 520 box gives min(0.8,
  // 2.6) = 0.8 pixels a metre.
  return std::min(width / e.width(), max_height / e.height());
}

// The turn that draws the path largest in the box, among those that keep the
// end of the chord to the right of its start; the chord's own direction
// unless another is clearly better, so that a plain line is drawn level.
double best_angle(const std::vector<Point>& path, size_t a, size_t b, size_t end, double width,
                  double max_height) {
  const double dx = path[end].x - path[a].x, dy = path[end].y - path[a].y;
  // A chord under a metre, as on a loop, has no usable direction.
  const double chord = std::hypot(dx, dy) >= 1 ? std::atan2(dy, dx) : 0;
  // At most about 4000 sampled points for each of the 35 trial angles.
  const size_t stride = std::max<size_t>(1, (b - a) / 4000);
  auto scale_at = [&](double angle) {
    return fit(turned_extent(path, a, b, std::cos(angle), std::sin(angle), stride), width,
               max_height);
  };
  const double chord_scale = scale_at(chord);
  double best = chord, best_scale = 0;
  // Staying within 85 degrees of the chord keeps the cosine positive, so the chord's end is drawn
  // right of its start.
  for (int degrees = -85; degrees <= 85; degrees += 5) {
    const double angle = chord + degrees * std::numbers::pi / 180;
    const double scale = scale_at(angle);
    if (scale > best_scale) {
      best = angle;
      best_scale = scale;
    }
  }
  // Another turn must beat the chord by 5%: chord 0.80 keeps the chord against 0.83 but loses to
  // 0.85.
  return best_scale < chord_scale * 1.05 ? chord : best;
}

size_t metre_index(double metre, size_t last) {
  // Floors and clamps: -3.2 gives 0, 12.7 gives 12, anything past last gives last.
  return static_cast<size_t>(std::clamp(std::floor(metre), 0.0, static_cast<double>(last)));
}

}  // namespace

std::vector<Point> plan_path(const GeometryFile& g) {
  std::vector<Point> path;
  for (size_t m = 0; m < g.x.size() && m < g.y.size(); ++m) {
    if (g.x[m].kind == GeometryElement::kEmpty || g.y[m].kind == GeometryElement::kEmpty) break;
    // The path ends at the first gap, so indices stay equal to metres.
    if (!std::isfinite(g.x[m].value) || !std::isfinite(g.y[m].value)) break;
    path.push_back({g.x[m].value, g.y[m].value});
  }
  return path;
}

std::vector<Point> plan_path(const GeometryLayout& layout, const ReadAt& read_at) {
  GeometryReader reader(layout, read_at);
  std::vector<Point> path;
  path.reserve(static_cast<size_t>(layout.origin ? layout.reals + 2 : 0));
  for (int64_t m = 0; m <= layout.last_metre; ++m) {
    const GeometryElement x = reader.at(m, 0), y = reader.at(m, 1);
    if (x.kind == GeometryElement::kEmpty || y.kind == GeometryElement::kEmpty) break;
    if (!std::isfinite(x.value) || !std::isfinite(y.value)) break;
    path.push_back({x.value, y.value});
  }
  return path;
}

std::vector<Point> plan_path(const GeometryGrid& g) {
  std::vector<Point> path;
  if (!g.exists || !g.origin_set) return path;
  path.reserve(static_cast<size_t>(g.next));
  // Metres 0 and 1 are fixed at (0,0) and (0,1); the walked points follow them.
  path.push_back({0, 0});
  path.push_back({0, 1});
  walk_grid(g, [&](const double* x, const double* y, int64_t count) {
    for (int64_t i = 0; i < count; ++i) {
      if (!std::isfinite(x[i]) || !std::isfinite(y[i])) return;
      path.push_back({x[i], y[i]});
    }
  });
  return path;
}

namespace {

// Keeps the turn farthest from zero; rounding leaves a trace of a turn on
// straight track, which is none.
void keep_sharpest(double& cell, double kappa) {
  if (std::abs(kappa) > std::abs(cell) && std::abs(kappa) >= 1e-6) cell = kappa;
}

}  // namespace

std::vector<double> plan_curvature(const std::vector<Point>& p, size_t cells) {
  std::vector<double> kappa(cells, 0.0);
  // Cell m / 50 covers 50 metres; metres past the last cell are not looked at.
  for (size_t m = 2; m < p.size() && m / 50 < cells; ++m) {
    const Point a{p[m - 1].x - p[m - 2].x, p[m - 1].y - p[m - 2].y};
    const Point b{p[m].x - p[m - 1].x, p[m].y - p[m - 1].y};
    const double step = a.x * a.x + a.y * a.y;
    // Cross product over the squared step, negated: a=(1,0), b=(1,0.01) gives -0.01, so a left
    // turn with y up is negative.
    if (step > 0) keep_sharpest(kappa[m / 50], -(a.x * b.y - a.y * b.x) / step);
  }
  return kappa;
}

std::vector<double> plan_curvature(const GeometryGrid& g, size_t cells) {
  std::vector<double> kappa(cells, 0.0);
  int64_t metre = 2;
  for (const GeometryRun& run : g.runs) {
    if (run.kappa != 0 && run.end > metre) {
      // Marks cells from the current metre to run.end - 1: metre 120, end 260 gives cells 2 to 5.
      const auto last = static_cast<size_t>(std::max<int64_t>(metre, run.end - 1) / 50);
      for (auto c = static_cast<size_t>(metre / 50); c <= last && c < cells; ++c) {
        keep_sharpest(kappa[c], run.kappa);
      }
    }
    // Never moves metre backwards, so an earlier-ending run adds nothing.
    metre = std::max(metre, run.end);
  }
  return kappa;
}

std::optional<MetreRange> plan_range(const PlanInput& in, const PlanView& view) {
  const double last = in.path.empty() ? static_cast<double>(in.cells.size()) * 50
                                      : static_cast<double>(in.path.size() - 1);
  const double length = static_cast<double>(line_length(in));
  // Beyond the end the track runs on for 7 km; a little of it says so.
  const double margin = std::clamp(length * 0.04, 200.0, 5000.0);
  MetreRange r;
  r.from = std::clamp(view.from.value_or(0), 0.0, last);
  r.to = std::clamp(view.to.value_or(std::max(length, 0.0) + margin), 0.0, last);
  // An empty or inverted range after clamping has nothing to draw.
  if (!(r.to > r.from)) return std::nullopt;
  return r;
}

PlanProjection::PlanProjection(const std::vector<Point>& path, MetreRange range, double chord_end,
                               double width, double max_height)
    : raw_(path), range_(range) {
  // With under two points empty_ stays true and at() returns the origin.
  if (raw_.size() < 2) return;
  const size_t last = raw_.size() - 1;
  range_.from = std::clamp(range_.from, 0.0, static_cast<double>(last));
  range_.to = std::clamp(range_.to, range_.from, static_cast<double>(last));
  // Ceil on the end includes the segment the last metre falls in.
  const size_t a = metre_index(range_.from, last), b = metre_index(std::ceil(range_.to), last);
  if (b <= a) return;
  empty_ = false;
  const size_t end = std::clamp(metre_index(chord_end, last), a, b);
  // A chord end equal to the start falls back to the range's end.
  const double angle = best_angle(raw_, a, b, end == a ? b : end, width, max_height);
  cos_ = std::cos(angle);
  sin_ = std::sin(angle);
  // A point every few metres finds the extent to well within a pixel.
  const Extent e = turned_extent(raw_, a, b, cos_, sin_, std::max<size_t>(1, (b - a) / 200000));
  scale_ = fit(e, width, max_height);
  min_x_ = e.min_x;
  max_y_ = e.max_y;
  height_ = e.height() * scale_;
  // Centres the drawing across the width; the height is not centred but reported through height_.
  offset_x_ = (width - e.width() * scale_) / 2;
}

Point PlanProjection::at(double metre) const {
  if (empty_) return {};
  metre = std::clamp(metre, range_.from, range_.to);
  const size_t i = metre_index(metre, raw_.size() - 1);
  const size_t j = std::min(i + 1, raw_.size() - 1);
  // Interpolates between whole metres; at the last index j equals i, so the point is exact.
  const double f = metre - static_cast<double>(i);
  const double x = raw_[i].x + (raw_[j].x - raw_[i].x) * f;
  const double y = raw_[i].y + (raw_[j].y - raw_[i].y) * f;
  const double tx = x * cos_ + y * sin_, ty = -x * sin_ + y * cos_;
  // Plan y runs up and pixels down, so the top of the turned extent maps to 0.
  return {(tx - min_x_) * scale_ + offset_x_, (max_y_ - ty) * scale_};
}

std::vector<Point> PlanProjection::path(double a, double b, double step) const {
  std::vector<Point> points;
  a = std::clamp(a, range_.from, range_.to);
  b = std::clamp(b, range_.from, range_.to);
  if (b <= a) return points;
  // The end point is always added, even when the steps fall short of it.
  for (double m = a; m < b; m += step) points.push_back(at(m));
  points.push_back(at(b));
  return points;
}

Box text_box(Point at, double width, double size, double anchor) {
  const double left = at.x - width / 2 - anchor * width;
  // Rises 0.8 of the size above the baseline and 0.25 below; width 40 at anchor -0.5 starts at x.
  return {left, at.y - size * 0.8, left + width, at.y + size * 0.25};
}

bool LabelSpace::is_free(const Box& box) const {
  // Checks every 64-pixel column the box touches: left 100, right 140 gives columns 1 and 2.
  const auto first = static_cast<int64_t>(std::floor(box.left / kColumn));
  const auto last = static_cast<int64_t>(std::floor(box.right / kColumn));
  for (int64_t c = first; c <= last; ++c) {
    const auto column = columns_.find(c);
    if (column == columns_.end()) continue;
    for (const Box& taken : column->second) {
      if (taken.overlaps(box)) return false;
    }
  }
  return true;
}

void LabelSpace::take(const Box& box) {
  const auto first = static_cast<int64_t>(std::floor(box.left / kColumn));
  const auto last = static_cast<int64_t>(std::floor(box.right / kColumn));
  // Stored in each column it spans, so is_free finds it from any of them.
  for (int64_t c = first; c <= last; ++c) columns_[c].push_back(box);
}

std::string label_at(const std::string& text, double metre) {
  // Rounds to the nearest metre: 1234.6 gives "TEXT at 1235 m".
  return text + " at " + std::to_string(static_cast<int64_t>(std::llround(metre))) + " m";
}

bool LabelSpace::try_take(const Box& box, std::string what) {
  if (!is_free(box)) {
    leave_out(std::move(what));
    return false;
  }
  take(box);
  return true;
}

double tick_step(double pixels_a_metre, double min_pixels) {
  static constexpr double kSteps[] = {100,   200,   500,   1000,   2000,   5000,
                                      10000, 20000, 50000, 100000, 200000, 500000};
  for (double s : kSteps) {
    // The first step that is far enough apart: at 0.02 pixels a metre and 60 pixels, 5000 m gives
    // 100 pixels.
    if (s * pixels_a_metre >= min_pixels) return s;
  }
  return 1000000;
}

std::string km_label(double metre, double step) {
  char buf[32];
  // Steps under a kilometre get one decimal: 12500 m with step 500 gives "12.5".
  std::snprintf(buf, sizeof buf, step < 1000 ? "%.1f" : "%.0f", metre / 1000);
  return buf;
}

std::optional<LabelRows::Placed> LabelRows::place(double centre, double width) {
  constexpr double kGap = 8;  // pixels between labels in one row
  // A label wider than the space is pinned to the left edge.
  const double x = std::clamp(centre - width / 2, left_, std::max(left_, right_ - width));
  for (size_t r = 0; r < rows_.size(); ++r) {
    const bool clear = std::none_of(rows_[r].begin(), rows_[r].end(), [&](const auto& taken) {
      // Overlaps unless 8 pixels apart on both sides.
      return x < taken.second + kGap && taken.first < x + width + kGap;
    });
    if (!clear) continue;
    rows_[r].push_back({x, x + width});
    used_ = std::max(used_, static_cast<int>(r) + 1);
    return Placed{static_cast<int>(r), x};
  }
  return std::nullopt;
}

std::vector<const ScenarioSlot*> plan_stations(const SlotTable& slots) {
  std::vector<const ScenarioSlot*> stations;
  // Stops at the first slot equal to an empty ScenarioSlot or after kFirstBoardSlot.
  for (int i = 1; i <= kFirstBoardSlot && !(slots[i] == ScenarioSlot{}); ++i) {
    stations.push_back(&slots[i]);
  }
  return stations;
}

std::string board_caption(const std::string& cp1252_text) {
  const std::string text = cp1252_to_utf8(cp1252_text);
  std::vector<std::string> parts;
  std::string current;
  auto flush = [&] {
    const size_t a = current.find_first_not_of(' ');
    if (a != std::string::npos)
      parts.push_back(current.substr(a, current.find_last_not_of(' ') - a + 1));
    current.clear();
  };
  for (char c : text) {
    // Parentheses cut the text; each piece is trimmed of spaces and empty ones dropped: "( X
    // )()(Y" gives "X / Y".
    if (c == '(' || c == ')') {
      flush();
    } else {
      current += c;
    }
  }
  flush();
  std::string caption;
  for (const std::string& p : parts) caption += (caption.empty() ? "" : " / ") + p;
  return caption;
}

}  // namespace brevanto

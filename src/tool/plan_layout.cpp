/*
 * Maps the geometry file's plan coordinates to drawing positions and stacks labels in rows for the
 * plan panels. plan_path collects metres from 0 until the first unassigned or non-finite
 * coordinate, so a path index equals its metre. PlanProjection picks a turn with best_angle, then
 * scales and centres the turned path once, and at() and path() send metres through that fixed
 * transform. LabelRows places labels greedily.
 */
#include "tool/plan_layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/cp1252.h"

namespace brevanto {
namespace {

constexpr double kLabelGap = 8;  // pixels between labels in one row

// The extent of the path turned by the angle of cosine c and sine s,
// looking at every stride-th point.
struct Box {
  double min_x = INFINITY, max_x = -INFINITY, min_y = INFINITY, max_y = -INFINITY;
  double width() const { return std::max(max_x - min_x, 1.0); }
  double height() const { return std::max(max_y - min_y, 1.0); }
};

Box turned_box(const std::vector<Point>& path, double c, double s, size_t stride) {
  Box box;
  for (size_t i = 0; i < path.size(); i += stride) {
    // Turns by minus the angle, so a direction at that angle lands on +x: with c=0 and s=1, the
    // point (0,1) becomes (1,0).
    const double tx = path[i].x * c + path[i].y * s, ty = -path[i].x * s + path[i].y * c;
    box.min_x = std::min(box.min_x, tx);
    box.max_x = std::max(box.max_x, tx);
    box.min_y = std::min(box.min_y, ty);
    box.max_y = std::max(box.max_y, ty);
  }
  return box;
}

// The tighter side wins: a 2000 by 500 m box in 1000 by 520 px gives min(0.5, 1.04) = 0.5 px a
// metre.
double fit(const Box& box, double width, double max_height) {
  return std::min(width / box.width(), max_height / box.height());
}

// The turn that draws the path largest in the box, among those that keep the
// end of the line to the right of its start; the chord's own direction
// unless another is clearly better, so that a plain line is drawn level.
double best_angle(const std::vector<Point>& path, size_t end, double width, double max_height) {
  const double dx = path[end].x - path[0].x, dy = path[end].y - path[0].y;
  // An end within a metre of the start, as on a loop, has no usable direction, so the trial turns
  // centre on 0.
  const double chord = std::hypot(dx, dy) >= 1 ? std::atan2(dy, dx) : 0;
  const size_t stride = std::max<size_t>(1, path.size() / 4000);
  const double chord_scale =
      fit(turned_box(path, std::cos(chord), std::sin(chord), stride), width, max_height);
  double best = chord, best_scale = 0;
  // 35 turns, 5 degrees apart, within 85 degrees either side of the chord; the chord itself is
  // among them.
  for (int degrees = -85; degrees <= 85; degrees += 5) {
    const double angle = chord + degrees * std::numbers::pi / 180;
    const double scale =
        fit(turned_box(path, std::cos(angle), std::sin(angle), stride), width, max_height);
    if (scale > best_scale) {
      best = angle;
      best_scale = scale;
    }
  }
  // A turn must beat the chord by 5%: with a chord scale of 0.50, only a scale above 0.525 is
  // taken.
  if (best_scale < chord_scale * 1.05) return chord;
  return best;
}

}  // namespace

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

PlanProjection::PlanProjection(const std::vector<Point>& plan, int64_t line_length, double width,
                               double max_height)
    : raw_(plan) {
  if (raw_.empty()) return;
  const size_t end = static_cast<size_t>(
      std::clamp<int64_t>(line_length, 0, static_cast<int64_t>(raw_.size()) - 1));
  const double angle = best_angle(raw_, end, width, max_height);
  cos_ = std::cos(angle);
  sin_ = std::sin(angle);
  const Box box = turned_box(raw_, cos_, sin_, 1);
  scale_ = fit(box, width, max_height);
  min_x_ = box.min_x;
  max_y_ = box.max_y;
  height_ = box.height() * scale_;
  offset_x_ = (width - box.width() * scale_) / 2;
}

Point PlanProjection::at(double metre) const {
  if (raw_.empty()) return {};
  metre = std::clamp(metre, 0.0, last_metre());
  // Interpolates between neighbouring metres: 10.25 blends points 10 and 11 by 0.25; at the last
  // metre both are the same point.
  const auto i = static_cast<size_t>(std::floor(metre));
  const size_t j = std::min(i + 1, raw_.size() - 1);
  const double f = metre - static_cast<double>(i);
  const double x = raw_[i].x + (raw_[j].x - raw_[i].x) * f;
  const double y = raw_[i].y + (raw_[j].y - raw_[i].y) * f;
  const double tx = x * cos_ + y * sin_, ty = -x * sin_ + y * cos_;
  return {(tx - min_x_) * scale_ + offset_x_, (max_y_ - ty) * scale_};
}

std::vector<Point> PlanProjection::path(double a, double b, double step) const {
  std::vector<Point> points;
  a = std::clamp(a, 0.0, last_metre());
  b = std::clamp(b, 0.0, last_metre());
  // b is always added as the last point, even when it is not a step multiple; with a at or past b,
  // only b is returned.
  for (double m = a; m < b; m += step) points.push_back(at(m));
  points.push_back(at(b));
  return points;
}

LabelRows::Placed LabelRows::place(double centre, double width) {
  // Kept inside the range, or at left when the label is wider: left 0, right 100, width 30 and
  // centre 95 give x 70.
  const double x = std::clamp(centre - width / 2, left_, std::max(left_, right_ - width));
  // With every row taken, the label goes into the last row anyway, over what is already there.
  int row = static_cast<int>(rows_.size()) - 1;
  for (size_t r = 0; r < rows_.size(); ++r) {
    const bool clear = std::none_of(rows_[r].begin(), rows_[r].end(), [&](const auto& taken) {
      return x < taken.second + kLabelGap && taken.first < x + width + kLabelGap;
    });
    if (clear) {
      row = static_cast<int>(r);
      break;
    }
  }
  rows_[static_cast<size_t>(row)].push_back({x, x + width});
  used_ = std::max(used_, row + 1);
  return {row, x};
}

std::vector<const ScenarioSlot*> plan_stations(const SlotTable& slots) {
  std::vector<const ScenarioSlot*> stations;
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
  // Each parenthesis splits the text; spaces are trimmed from each part and empty parts dropped,
  // so "X (Y)" gives "X / Y".
  for (char c : text) {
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

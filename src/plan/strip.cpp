// The strips below the plan: the objects and the line profile by cell, along
// a straight scale of metres, with the stations at their places. A stretch
// wider than the strip has pixels is drawn in bins of cells, each bin showing
// the value that matters most in it (the lowest speed, the steepest gradient).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "plan/layout.h"
#include "platform/cp1252.h"

namespace brevanto {
namespace {

// Lane titles are drawn 5 px above each lane's frame, inside this gap.
constexpr double kLaneGap = 20;  // room for the title of the lane below
// The overview's counts lane is taller than the symbol lane, to give its bars room for height.
constexpr double kObjectLane = 22, kCountLane = 40;
constexpr double kSpeedLane = 100, kGradientLane = 64, kAdhesionLane = 64, kCurveLane = 72;
// Station names use up to four rows of 14 px above the lanes; a name that fits in none of them is
// left out.
constexpr double kNameFont = 11, kNameRow = 14;
constexpr int kNameRows = 4;

struct Strip {
  PlanFrame& frame;
  const std::vector<TrackCell>& cells() const { return frame.in.cells; }
  // Maps a metre to a pixel by its share of the range, clamped to the panel. With the range 1000
  // to 3000 m, metre 2000 gives 60 + 0.5 × 1510 = 815, and metre 5000 gives the right edge, 1570.
  // The range must not be empty.
  double x(double metre) const {
    const MetreRange& r = frame.range;
    return frame.left + std::clamp((metre - r.from) / r.length(), 0.0, 1.0) * frame.width;
  }
  double right() const { return frame.left + frame.width; }
};

// Cells past the end of the profile fill hold no profile at all.
bool profile_filled(const TrackCell& c) {
  // A cell whose three profile values are all zero counts as unfilled: bins skip it and step lines
  // break there.
  return c.velocita != 0 || c.pendenza != 0 || c.aderenza != 0;
}

// Cells first to last, drawn as one step.
struct Bin {
  // Both ends are inclusive; a bin spans from first × 50 m to (last + 1) × 50 m.
  size_t first = 0, last = 0;
};

std::vector<Bin> bins_of(const Strip& strip) {
  const MetreRange& r = strip.frame.range;
  const size_t count = strip.cells().size();
  // Takes the cells overlapping the range: 120 to 260 m gives cells 2 to 5 (floor 2.4, ceil 5.2),
  // never past the last cell.
  const auto first = static_cast<size_t>(std::max(0.0, std::floor(r.from / 50)));
  const size_t end = std::min(count, static_cast<size_t>(std::ceil(r.to / 50)));
  std::vector<Bin> bins;
  if (end <= first) return bins;
  // An overview's steps are a few pixels wide, so that they read as steps.
  const double pixels = strip.frame.overview() ? 3 : 1;
  // Enough cells per bin to give about one bin per pixel, or per three pixels in an overview. 2000
  // cells over 1510 px give 2 per bin, and 4 in an overview (ceil of 6000 / 1510); the last bin
  // may be shorter.
  const auto per_bin = static_cast<size_t>(
      std::max(1.0, std::ceil(static_cast<double>(end - first) * pixels / strip.frame.width)));
  for (size_t c = first; c < end; c += per_bin) bins.push_back({c, std::min(end, c + per_bin) - 1});
  return bins;
}

// What a bin shows of the values of its cells.
enum class Keep { kLowest, kFarthestFromZero };

// One lane's values: a value per cell, and what a bin keeps of them.
struct Series {
  std::function<double(size_t cell)> value;
  Keep keep = Keep::kLowest;
};

// A bin with no filled cell gives nothing. Ties keep the first value: gradients -3, 5 and -5 give
// 5, because |-5| is not greater than 5.
std::optional<double> bin_value(const Strip& strip, const Bin& bin, const Series& series) {
  std::optional<double> kept;
  for (size_t c = bin.first; c <= bin.last; ++c) {
    if (!profile_filled(strip.cells()[c])) continue;
    const double v = series.value(c);
    if (!kept || (series.keep == Keep::kLowest ? v < *kept : std::abs(v) > std::abs(*kept))) {
      kept = v;
    }
  }
  return kept;
}

// The step line of a series; it breaks where the profile is not filled.
void draw_steps(Svg& svg, const Strip& strip, const Series& series,
                const std::function<double(double)>& y, std::string_view style) {
  // Each bin is a flat run from its first cell's start to its last cell's end. Adjacent bins share
  // an x, so a change of value becomes a vertical step between them.
  std::vector<Point> points;
  for (const Bin& bin : bins_of(strip)) {
    const std::optional<double> v = bin_value(strip, bin, series);
    // A bin without a value ends the current line. Svg::polyline writes nothing for fewer than two
    // points, so repeated gaps add nothing.
    if (!v) {
      svg.polyline(points, style);
      points.clear();
      continue;
    }
    const double from = strip.x(static_cast<double>(bin.first) * 50);
    const double to = strip.x(static_cast<double>(bin.last + 1) * 50);
    // A run of equal values stretches the last point instead of adding points, so a constant
    // stretch stays one segment.
    if (!points.empty() && points.back().y == y(*v)) {
      points.back().x = to;
      continue;
    }
    points.push_back({from, y(*v)});
    points.push_back({to, y(*v)});
  }
  svg.polyline(points, style);
}

// A grid line of a lane and its label at the left.
struct GridLine {
  double value = 0;
  std::string label;
};

std::vector<GridLine> grid_every(double low, double high, double step) {
  std::vector<GridLine> grid;
  // The small tolerance keeps the last value despite rounding in the repeated sums; grid_every(-5,
  // 5, 5) gives -5, 0 and 5.
  for (double v = low; v <= high + 1e-9; v += step) {
    grid.push_back({v, std::to_string(static_cast<int>(std::lround(v)))});
  }
  return grid;
}

struct Lane {
  std::string title;
  // low is drawn at the bottom of the lane and high at its top; the two must differ.
  double height = 0, low = 0, high = 1;
  std::vector<GridLine> grid;
  Series series;
  std::string colour;
};

// One lane: a frame, a title, grid lines and the step line.
void draw_lane(Svg& svg, const Strip& strip, double top, const Lane& lane) {
  // Linear: v = low gives top + height, and v = high gives top.
  auto y = [&](double v) {
    return top + lane.height - (v - lane.low) / (lane.high - lane.low) * lane.height;
  };
  const double left = strip.frame.left, width = strip.frame.width;
  svg.rect(left, top, width, lane.height, "fill:none;stroke:#bbb;stroke-width:0.8");
  for (const GridLine& g : lane.grid) {
    // The zero line is darker, marking zero gradient and straight track.
    svg.line({left, y(g.value)}, {left + width, y(g.value)},
             g.value == 0 ? "stroke:#999;stroke-width:0.8" : "stroke:#e2e2e2;stroke-width:0.8");
    svg.text({left - 5, y(g.value) + 3}, g.label, 9, "end", "fill:#666");
  }
  draw_steps(svg, strip, lane.series, y, "fill:none;stroke:" + lane.colour + ";stroke-width:1.8");
  svg.text({left, top - 5}, lane.title, 11, "start", "fill:" + lane.colour);
}

// Looks at every filled cell of the line, not only the drawn range, so a lane's scale does not
// change with the view. The result is never below 0.
double max_of(const std::vector<TrackCell>& cells, const std::function<double(size_t)>& f) {
  double m = 0;
  for (size_t c = 0; c < cells.size(); ++c) {
    if (profile_filled(cells[c])) m = std::max(m, f(c));
  }
  return m;
}

double draw_profile_lanes(Svg& svg, const Strip& strip, double top) {
  const std::vector<TrackCell>& cells = strip.cells();
  const Series speed{[&](size_t c) { return 5.0 * cells[c].velocita; }, Keep::kLowest};
  const Series gradient{[&](size_t c) { return cells[c].pendenza - 100.0; },
                        Keep::kFarthestFromZero};
  const Series adhesion{[&](size_t c) { return static_cast<double>(cells[c].aderenza); },
                        Keep::kLowest};
  // Scales round up. A highest speed of 5 × 31 = 155 gives 160, with grid lines every 40 because
  // 160 > 100. The gradient scale is symmetric and rounds to steps of 5; adhesion rounds to steps
  // of 50, with at least 100.
  const double vmax = std::max(20.0, std::ceil(max_of(cells, speed.value) / 20) * 20);
  const double gmax = std::max(
      5.0, std::ceil(max_of(cells, [&](size_t c) { return std::abs(gradient.value(c)); }) / 5) * 5);
  const double amax = std::max(100.0, std::ceil(max_of(cells, adhesion.value) / 50) * 50);
  // More cells in the range than panel pixels means each bin holds several cells, so the titles
  // say which value a step keeps.
  const bool bins = strip.frame.range.length() / 50 > strip.frame.width;
  const std::string kept = bins ? ", lowest per step" : "";
  const std::vector<Lane> lanes = {
      {"speed limit, km/h (velocita x 5)" + kept, kSpeedLane, 0, vmax,
       grid_every(0, vmax, vmax > 100 ? 40 : 20), speed, "#c0392b"},
      {"gradient (pendenza - 100)" + std::string(bins ? ", steepest per step" : ""), kGradientLane,
       -gmax, gmax, grid_every(-gmax, gmax, gmax), gradient, "#6a3d9a"},
      {"adhesion (aderenza)" + kept, kAdhesionLane, 0, amax, grid_every(0, amax, amax / 2),
       adhesion, "#1f7a4d"},
  };
  for (const Lane& lane : lanes) {
    draw_lane(svg, strip, top, lane);
    top += lane.height + kLaneGap;
  }
  // Curvature in turns per kilometre (1000 / radius), labelled with the radius.
  const PlanInput& in = strip.frame.in;
  // The input's curvature is used only if it has exactly one value per cell; otherwise it is
  // computed from the path.
  const std::vector<double> kappa =
      in.curvature.size() == cells.size() ? in.curvature : plan_curvature(in.path, cells.size());
  // Values are turns per kilometre, 1000 / radius: a 500 m radius gives 2 and a 1000 m radius
  // gives 1, so the grid is labelled with radii.
  const Lane curves{"curvature: radius in m, right-hand curves up, left-hand down",
                    kCurveLane,
                    -3.5,
                    3.5,
                    {{-2, "500"}, {-1, "1000"}, {0, "straight"}, {1, "1000"}, {2, "500"}},
                    {[&](size_t c) { return kappa[c] * 1000; }, Keep::kFarthestFromZero},
                    "#b8860b"};
  draw_lane(svg, strip, top, curves);
  return top + kCurveLane;
}

void draw_objects_lane(Svg& svg, const Strip& strip, double top) {
  const std::vector<TrackCell>& cells = strip.cells();
  const double mid = top + kObjectLane / 2;
  svg.rect(strip.frame.left, top, strip.frame.width, kObjectLane,
           "fill:none;stroke:#bbb;stroke-width:0.8");
  for (const Bin& bin : bins_of(strip)) {
    // A bin's tunnel shading follows its first cell only.
    if (cells[bin.first].montagna == 0) continue;
    const double a = strip.x(static_cast<double>(bin.first) * 50);
    svg.rect(a, top + 1, strip.x(static_cast<double>(bin.last + 1) * 50) - a, kObjectLane - 2,
             "fill:#9c8468;fill-opacity:0.35");
  }
  // Objects are placed at their own metres, not by bin, so close objects may overlap.
  for (size_t c = 0; c < cells.size(); ++c) {
    const double m = object_metre(c);
    if (m < strip.frame.range.from || m > strip.frame.range.to) continue;
    draw_object(svg, strip.frame.in, c, {strip.x(m), mid});
  }
}

// An overview counts the objects of every kilometre (or of a few, when a
// kilometre is narrower than two pixels) instead of drawing them.
void draw_counts_lane(Svg& svg, const Strip& strip, double top) {
  const MetreRange& r = strip.frame.range;
  // Bins are whole kilometres, at least 1 km and at least 2 px wide. 300 km over 1510 px needs 397
  // m, so 1 km is used; 1000 km needs 1325 m, so 2 km is used.
  const double bin = std::max(1000.0, std::ceil(2 * r.length() / strip.frame.width / 1000) * 1000);
  // The extra slot holds an object exactly at the range's end, whose index is length / bin.
  std::vector<int> counts(static_cast<size_t>(std::ceil(r.length() / bin)) + 1, 0);
  const std::vector<TrackCell>& cells = strip.cells();
  for (size_t c = 0; c < cells.size(); ++c) {
    const double m = object_metre(c);
    if (m < r.from || m > r.to || object_name(cells[c].oggetto)[0] == '\0') continue;
    ++counts[static_cast<size_t>((m - r.from) / bin)];
  }
  // At least 1, so a stretch with no objects still gives a scale and draws no bars.
  const int most = std::max(1, *std::max_element(counts.begin(), counts.end()));
  svg.rect(strip.frame.left, top, strip.frame.width, kCountLane,
           "fill:none;stroke:#bbb;stroke-width:0.8");
  for (size_t i = 0; i < counts.size(); ++i) {
    if (counts[i] == 0) continue;
    const double a = strip.x(r.from + static_cast<double>(i) * bin);
    const double b = strip.x(r.from + static_cast<double>(i + 1) * bin);
    // The fullest bin reaches 38 of the lane's 40 px; every bar is at least 0.5 px wide.
    const double h = (kCountLane - 2) * counts[i] / most;
    svg.rect(a, top + kCountLane - 1 - h, std::max(0.5, b - a), h, "fill:#555");
  }
  const std::string per = bin == 1000 ? "km" : km_label(bin, bin) + " km";
  svg.text({strip.frame.left, top - 5},
           "objects per " + per + " (most: " + std::to_string(most) + ")", 11, "start",
           "fill:#333");
  svg.text({strip.frame.left - 5, top + 8}, std::to_string(most), 9, "end", "fill:#666");
}

void draw_axis(Svg& svg, const Strip& strip, double y) {
  const MetreRange& r = strip.frame.range;
  // The first tick is the first multiple of step at or after the range start.
  const double step = tick_step(strip.frame.width / r.length(), 40);
  for (double m = std::ceil(r.from / step) * step; m <= r.to; m += step) {
    svg.line({strip.x(m), y}, {strip.x(m), y + 5}, "stroke:#555;stroke-width:1");
    const std::string label = km_label(m, step);
    const Point at{strip.x(m), y + 16};
    // Each label reserves its box in the frame's label record. A label that would overlap a box
    // already taken, such as a station name, is skipped, while its tick stays.
    if (!strip.frame.labels.is_free(text_box(at, text_width(label, 10), 10, 0))) continue;
    strip.frame.labels.take(text_box(at, text_width(label, 10), 10, 0));
    svg.text(at, label, 10, "middle", "fill:#444");
  }
  svg.text({strip.right(), y + 30}, "km from the start of the line", 10, "end", "fill:#444");
}

// Station names in rows above the lanes; returns the rows used.
struct StationName {
  const ScenarioSlot* slot;
  std::string name;
  LabelRows::Placed placed;
};

std::vector<StationName> place_station_names(const Strip& strip, int& rows_used) {
  LabelRows rows(strip.frame.left, strip.right(), kNameRows);
  std::vector<StationName> names;
  for (const ScenarioSlot* s : plan_stations(strip.frame.in.slots)) {
    // Stations are placed by valore3; a station outside the range is neither drawn nor counted as
    // left out.
    if (s->valore3 < strip.frame.range.from || s->valore3 > strip.frame.range.to) continue;
    const std::string name = cp1252_to_utf8(s->testo);
    const std::optional<LabelRows::Placed> p =
        rows.place(strip.x(s->valore3), text_width(name, kNameFont));
    if (p) {
      names.push_back({s, name, *p});
    } else {
      // Recorded as left out, so the title counts and lists it.
      strip.frame.labels.leave_out(label_at(name, s->valore3));
    }
  }
  rows_used = rows.rows_used();
  return names;
}

}  // namespace

double draw_strip_panel(Svg& svg, PlanFrame& frame, double top) {
  const Strip strip{frame};
  int rows = 0;
  const std::vector<StationName> names = place_station_names(strip, rows);
  const double objects = frame.overview() ? kCountLane : kObjectLane;
  // Name rows sit above the lanes. An overview adds a gap so that the counts lane's title, drawn
  // above its frame, clears the names; the symbol lane has no title.
  const double lanes_top = top + rows * kNameRow + 6 + (frame.overview() ? kLaneGap : 0);
  // Must add up the same heights and gaps that draw_profile_lanes stacks, so the backgrounds and
  // the axis meet the bottom of the curvature lane.
  const double lanes_bottom = lanes_top + objects + kLaneGap + kSpeedLane + kGradientLane +
                              kAdhesionLane + kCurveLane + 3 * kLaneGap;
  const double end = strip.x(static_cast<double>(line_length(frame.in)));
  // Backgrounds are written before the lanes, so lane frames, lines and symbols paint over them.
  // The caption appears only when the grey area is wider than 120 px.
  if (end < strip.right()) {
    svg.rect(end, lanes_top, strip.right() - end, lanes_bottom - lanes_top, "fill:#f1f1f1");
    if (strip.right() - end > 120) {
      svg.text({end + 4, lanes_bottom - 4}, "beyond the end of the line", 9, "start", "fill:#888");
    }
  }
  if (frame.in.rejection && frame.in.rejection->from) {
    // What a rejected build did not read: hatched, from the rejected entry on.
    const double from = std::max(strip.x(*frame.in.rejection->from), strip.frame.left);
    // strip.x clamps to the panel, so a rejection past the range gives the right edge and nothing
    // is hatched.
    if (from < strip.right()) {
      svg.begin_group("not compiled: the build stopped at " + frame.in.rejection->where,
                      "class=\"not-compiled\"");
      svg.rect(from, lanes_top, strip.right() - from, lanes_bottom - lanes_top,
               "fill:#c0261b;fill-opacity:0.10;stroke:#c0261b;stroke-dasharray:4,3");
      svg.text({from + 4, lanes_top + 10}, "not compiled", 9, "start", "fill:#a01b12");
      svg.end_group();
    }
  }
  const std::optional<double> conflict =
      frame.in.rejection ? frame.in.rejection->conflict : std::nullopt;
  if (conflict && *conflict >= frame.range.from && *conflict <= frame.range.to) {
    svg.begin_group("conflict at " + std::to_string(static_cast<int64_t>(*conflict)) +
                        " m: " + frame.in.rejection->message,
                    "class=\"conflict\"");
    // Rings the refused cell's metre on the middle line of the objects lane.
    svg.circle({strip.x(*conflict), lanes_top + kObjectLane / 2}, 7,
               "fill:none;stroke:#c0261b;stroke-width:2");
    svg.end_group();
  }
  for (const StationName& n : names) {
    const ScenarioSlot* s = n.slot;
    // Row 0 is nearest the lanes and each row is 14 px higher; an overview lifts every row by the
    // extra gap.
    const double baseline =
        lanes_top - 6 - n.placed.row * kNameRow - (frame.overview() ? kLaneGap : 0);
    svg.rect(strip.x(s->valore1), lanes_top,
             std::max(1.0, strip.x(s->valore2) - strip.x(s->valore1)), lanes_bottom - lanes_top,
             "fill:#2f6fdf;fill-opacity:0.12");
    svg.line({strip.x(s->valore3), baseline + 3}, {strip.x(s->valore3), lanes_bottom},
             "stroke:#2f6fdf;stroke-width:0.7;stroke-dasharray:3,3");
    // Taken before draw_axis runs, so no axis label is placed over a name.
    frame.labels.take(text_box({n.placed.x, baseline}, text_width(n.name, kNameFont), kNameFont));
    svg.text({n.placed.x, baseline}, n.name, kNameFont, "start", "fill:#1c4aa8");
  }
  if (frame.overview()) {
    draw_counts_lane(svg, strip, lanes_top);
  } else {
    draw_objects_lane(svg, strip, lanes_top);
  }
  draw_profile_lanes(svg, strip, lanes_top + objects + kLaneGap);
  draw_axis(svg, strip, lanes_bottom);
  // Leaves room below the axis for the km labels at +16 and the caption at +30.
  return lanes_bottom + 36;
}

}  // namespace brevanto

// The strip below the plan: the line profile by cell, along a straight
// scale of metres, with the stations and objects at their places.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "platform/cp1252.h"
#include "tool/plan_layout.h"

namespace brevanto {
namespace {

// Vertical gap between lanes; each lane's title is drawn 5 px above its frame, inside this gap.
constexpr double kLaneGap = 20;  // room for the title of the lane below
constexpr double kObjectLane = 22;
// Heights in pixels of the three profile lanes. draw_strip_panel adds up the same constants to get
// lanes_bottom, so a change here must stay in step there.
constexpr double kSpeedLane = 100, kGradientLane = 64, kAdhesionLane = 64;
// Station names are set at kNameFont; each further row sits kNameRow higher, so row r has its
// baseline at lanes_top - 6 - r × 14.
constexpr double kNameFont = 11, kNameRow = 14;
constexpr int kNameRows = 4;

// Maps metres along the line to x on the page for every drawing step here. It holds `in` by
// reference, so a Strip must not outlive the PlanInput.
struct Strip {
  const PlanInput& in;
  double left = 0;
  double width = 0;
  // The default of 1 keeps x() from dividing by zero; draw_strip_panel sets cells × 50, at least
  // 50.
  double metres = 1;  // metres across the strip: every cell's 50 m
  // The position is clamped into [left, left + width]. Example: left 60, width 1510, metres 3000
  // puts metre 1500 at 60 + 0.5 × 1510 = 815; metres past the end land on the right edge.
  double x(double metre) const { return left + std::clamp(metre / metres, 0.0, 1.0) * width; }
};

// Cells past the end of the profile fill hold no profile at all.
bool profile_filled(const TrackCell& c) {
  // A cell whose three values are all zero counts as unfilled, so the step lines break there
  // wherever it falls in the profile.
  return c.velocita != 0 || c.pendenza != 0 || c.aderenza != 0;
}

// A step line of one profile value, cell c holding from c x 50 to c x 50 + 50 m;
// broken where the profile is not filled.
void draw_steps(Svg& svg, const Strip& strip, const std::function<double(const TrackCell&)>& value,
                const std::function<double(double)>& y, std::string_view style) {
  // Holds the current unbroken run; it is flushed at each unfilled cell and once more after the
  // loop.
  std::vector<Point> points;
  const std::vector<TrackCell>& cells = strip.in.cells;
  for (size_t c = 0; c < cells.size(); ++c) {
    if (!profile_filled(cells[c])) {
      svg.polyline(points, style);
      points.clear();
      continue;
    }
    const double v = y(value(cells[c]));
    // A cell at the same height as the one before stretches the last point instead of adding two.
    // Cells 0 to 2 all at y 80 give only (x(0), 80) and (x(150), 80).
    if (!points.empty() && points.back().y == v) {
      points.back().x = strip.x(static_cast<double>(c + 1) * 50);
      continue;
    }
    // A new height adds both ends of its step; the riser comes from joining the last point to this
    // start, which share an x.
    points.push_back({strip.x(static_cast<double>(c) * 50), v});
    points.push_back({strip.x(static_cast<double>(c + 1) * 50), v});
  }
  svg.polyline(points, style);
}

// One lane: a frame, a title, grid lines at the given values and the step line.
void draw_lane(Svg& svg, const Strip& strip, double top, double height, const std::string& title,
               double low, double high, const std::vector<double>& grid,
               const std::function<double(const TrackCell&)>& value, std::string_view colour) {
  // Linear mapping with low at the lane's bottom and high at its top; high must differ from low,
  // which the minimum ranges in draw_profile_lanes ensure.
  auto y = [&](double v) { return top + height - (v - low) / (high - low) * height; };
  svg.rect(strip.left, top, strip.width, height, "fill:none;stroke:#bbb;stroke-width:0.8");
  for (double g : grid) {
    svg.line({strip.left, y(g)}, {strip.left + strip.width, y(g)},
             g == 0 ? "stroke:#999;stroke-width:0.8" : "stroke:#e2e2e2;stroke-width:0.8");
    // Grid labels are truncated to whole numbers.
    svg.text({strip.left - 5, y(g) + 3}, std::to_string(static_cast<int>(g)), 9, "end",
             "fill:#666");
  }
  // Drawn after the grid so the step line lies on top of it.
  draw_steps(svg, strip, value, y, "fill:none;stroke:" + std::string(colour) + ";stroke-width:1.8");
  svg.text({strip.left, top - 5}, title, 11, "start", "fill:" + std::string(colour));
}

// Largest value over filled cells only, never below 0: an empty or wholly unfilled profile gives
// 0.
double max_of(const std::vector<TrackCell>& cells,
              const std::function<double(const TrackCell&)>& f) {
  double m = 0;
  for (const TrackCell& c : cells) {
    if (profile_filled(c)) m = std::max(m, f(c));
  }
  return m;
}

std::vector<double> steps_of(double low, double high, double step) {
  std::vector<double> values;
  // Inclusive of high; the 1e-9 keeps the last value despite rounding in repeated addition. (0,
  // 120, 40) gives 0, 40, 80, 120.
  for (double v = low; v <= high + 1e-9; v += step) values.push_back(v);
  return values;
}

double draw_profile_lanes(Svg& svg, const Strip& strip, double top) {
  const auto speed = [](const TrackCell& c) { return 5.0 * c.velocita; };
  const auto gradient = [](const TrackCell& c) { return c.pendenza - 100.0; };
  const auto adhesion = [](const TrackCell& c) { return static_cast<double>(c.aderenza); };
  // Rounds the top speed up to a multiple of 20, at least 20. Velocita 23 gives 115, then 120;
  // since 120 > 100 the grid steps by 40.
  const double vmax = std::max(20.0, std::ceil(max_of(strip.in.cells, speed) / 20) * 20);
  draw_lane(svg, strip, top, kSpeedLane, "speed limit, km/h (velocita x 5)", 0, vmax,
            steps_of(0, vmax, vmax > 100 ? 40 : 20), speed, "#c0392b");
  top += kSpeedLane + kLaneGap;
  // The gradient lane is symmetric about 0. Pendenza 88 gives -12, so |12| rounds up to 15 and the
  // lane spans -15 to 15.
  const double gmax = std::max(
      5.0,
      std::ceil(max_of(strip.in.cells, [&](const TrackCell& c) { return std::abs(gradient(c)); }) /
                5) *
          5);
  draw_lane(svg, strip, top, kGradientLane, "gradient (pendenza - 100)", -gmax, gmax,
            {-gmax, 0, gmax}, gradient, "#6a3d9a");
  top += kGradientLane + kLaneGap;
  // At least 100, rounded up to a multiple of 50, with grid lines at 0, half and full.
  const double amax = std::max(100.0, std::ceil(max_of(strip.in.cells, adhesion) / 50) * 50);
  draw_lane(svg, strip, top, kAdhesionLane, "adhesion (aderenza)", 0, amax,
            steps_of(0, amax, amax / 2), adhesion, "#1f7a4d");
  // The caller ignores this bottom and works out lanes_bottom from the constants itself.
  return top + kAdhesionLane;
}

void draw_objects_lane(Svg& svg, const Strip& strip, double top) {
  const std::vector<TrackCell>& cells = strip.in.cells;
  const double mid = top + kObjectLane / 2;
  svg.rect(strip.left, top, strip.width, kObjectLane, "fill:none;stroke:#bbb;stroke-width:0.8");
  for (size_t c = 0; c < cells.size(); ++c) {
    // A tunnel shades its whole 50 m cell; strip.x(50) - strip.left is one cell's width in pixels.
    if (cells[c].montagna != 0) {
      svg.rect(strip.x(static_cast<double>(c) * 50), top + 1, strip.x(50) - strip.left,
               kObjectLane - 2, "fill:#9c8468;fill-opacity:0.35");
    }
  }
  for (size_t c = 0; c < cells.size(); ++c) {
    // Symbols are drawn over the tunnel shading; kinds that draw_object_symbol does not know draw
    // nothing.
    draw_object_symbol(svg, {strip.x(object_metre(c)), mid}, cells[c].oggetto);
  }
}

void draw_axis(Svg& svg, const Strip& strip, double y) {
  double step = 1000;
  // Takes the first step whose ticks lie at least 40 px apart, else 50 km. Width 1510 over 100 km
  // puts 1 km at 15.1 px and 2 km at 30.2 px, so 5 km (75.5 px) is chosen.
  for (double s : {1000.0, 2000.0, 5000.0, 10000.0, 20000.0, 50000.0}) {
    step = s;
    if (strip.x(s) - strip.left >= 40) break;
  }
  for (double m = 0; m <= strip.metres; m += step) {
    svg.line({strip.x(m), y}, {strip.x(m), y + 5}, "stroke:#555;stroke-width:1");
    svg.text({strip.x(m), y + 16}, std::to_string(static_cast<int>(m / 1000)), 10, "middle",
             "fill:#444");
  }
  svg.text({strip.left + strip.width, y + 30}, "km from the start of the line", 10, "end",
           "fill:#444");
}

}  // namespace

double draw_strip_panel(Svg& svg, const PlanInput& in, double top, double left, double width) {
  // Strip metres are cell count × 50, at least 50, so an empty cell list still gives a usable
  // scale.
  Strip strip{in, left, width, std::max<double>(50, static_cast<double>(in.cells.size()) * 50)};
  // Names are placed first because the rows they use decide where the lanes begin.
  LabelRows rows(left, left + width, kNameRows);
  std::vector<std::pair<const ScenarioSlot*, LabelRows::Placed>> names;
  for (const ScenarioSlot* s : plan_stations(in.slots)) {
    const std::string name = cp1252_to_utf8(s->testo);
    // Each name is placed at its valore3 point with its width measured at kNameFont. The placement
    // is kept so the name can be drawn once lanes_top is known.
    names.push_back({s, rows.place(strip.x(s->valore3), text_width(name, kNameFont))});
  }
  const double lanes_top = top + rows.rows_used() * kNameRow + 6;
  const double lanes_bottom = lanes_top + kObjectLane + kLaneGap + kSpeedLane + kGradientLane +
                              kAdhesionLane + 2 * kLaneGap;
  // The ground past the end of the line is greyed. If line_length exceeds the cells, x clamps and
  // the grey rectangle has zero width.
  const double end = strip.x(static_cast<double>(line_length(in)));
  svg.rect(end, lanes_top, left + width - end, lanes_bottom - lanes_top, "fill:#f1f1f1");
  svg.text({end + 4, lanes_bottom - 4}, "beyond the end of the line", 9, "start", "fill:#888");
  for (const auto& [s, placed] : names) {
    const std::string name = cp1252_to_utf8(s->testo);
    // Row 0 sits just above the lanes; higher rows go up.
    const double baseline = lanes_top - 6 - placed.row * kNameRow;
    // Station extent from valore1 to valore2, at least 1 px wide so a zero-length station still
    // shows.
    svg.rect(strip.x(s->valore1), lanes_top,
             std::max(1.0, strip.x(s->valore2) - strip.x(s->valore1)), lanes_bottom - lanes_top,
             "fill:#2f6fdf;fill-opacity:0.12");
    svg.line({strip.x(s->valore3), baseline + 3}, {strip.x(s->valore3), lanes_bottom},
             "stroke:#2f6fdf;stroke-width:0.7;stroke-dasharray:3,3");
    svg.text({placed.x, baseline}, name, kNameFont, "start", "fill:#1c4aa8");
  }
  // The lanes and axis are drawn after the station bands, so the bands lie beneath them.
  draw_objects_lane(svg, strip, lanes_top);
  draw_profile_lanes(svg, strip, lanes_top + kObjectLane + kLaneGap);
  draw_axis(svg, strip, lanes_bottom);
  // The extra 36 px hold the tick labels at +16 and the axis caption at +30.
  return lanes_bottom + 36;
}

}  // namespace brevanto

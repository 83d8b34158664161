// The plan panel: the track as seen from above, with what stands along it.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/cp1252.h"
#include "tool/plan_layout.h"

namespace brevanto {
namespace {

constexpr double kMaxPlanHeight = 520;
constexpr double kPad = 24;  // room around the track for symbols and kilometre labels
constexpr double kStationFont = 12, kStationRow = 16;
constexpr int kStationRows = 10;
constexpr double kBoardFont = 10, kBoardRow = 14;
constexpr int kBoardRows = 10;
constexpr double kTrackStep = 10;  // metres between the points of a drawn path
// A white outline behind a text keeps it readable over lines.
constexpr const char* kHalo =
    ";paint-order:stroke;stroke:#fff;stroke-width:3;stroke-linejoin:round";

// Projection points are relative to the box; at() and path() add left and top. top stays 0 until
// draw_plan_panel knows how many station rows sit above the track.
struct Panel {
  const PlanInput& in;
  PlanProjection proj;
  double left = 0;
  double width = 0;
  double top = 0;  // of the track drawing
  Point at(double metre) const {
    const Point p = proj.at(metre);
    return {left + p.x, top + p.y};
  }
  std::vector<Point> path(double a, double b) const {
    std::vector<Point> points = proj.path(a, b, kTrackStep);
    for (Point& p : points) p = {left + p.x, top + p.y};
    return points;
  }
};

void draw_tunnels(Svg& svg, const Panel& panel) {
  const std::vector<TrackCell>& cells = panel.in.cells;
  for (size_t c = 0; c < cells.size(); ++c) {
    // Acts only at the first cell of a run of nonzero montagna and extends to the run's end: cells
    // 4 to 6 draw metres 200 to 350.
    if (cells[c].montagna == 0 || (c > 0 && cells[c - 1].montagna != 0)) continue;
    size_t last = c;
    while (last + 1 < cells.size() && cells[last + 1].montagna != 0) ++last;
    svg.begin_group("tunnel, cells " + std::to_string(c) + " to " + std::to_string(last) +
                    ", type " + std::to_string(cells[c].montagna));
    svg.polyline(panel.path(static_cast<double>(c) * 50, static_cast<double>(last + 1) * 50),
                 "fill:none;stroke:#9c8468;stroke-opacity:0.5;stroke-width:12");
    svg.end_group();
  }
}

void draw_track(Svg& svg, const Panel& panel) {
  // The line ends at the recorded length or the last assigned metre, whichever is less; metres
  // past it are drawn dashed.
  const double end = std::min(static_cast<double>(line_length(panel.in)), panel.proj.last_metre());
  // Station bands go first so that the track lines are drawn over them.
  for (const ScenarioSlot* s : plan_stations(panel.in.slots)) {
    svg.polyline(panel.path(s->valore1, s->valore2),
                 "fill:none;stroke:#2f6fdf;stroke-opacity:0.45;stroke-width:8");
  }
  svg.polyline(panel.path(end, panel.proj.last_metre()),
               "fill:none;stroke:#999;stroke-width:1.5;stroke-dasharray:6,4");
  svg.polyline(panel.path(0, end), "fill:none;stroke:#222;stroke-width:2.2");
  svg.circle(panel.at(0), 3.5, "fill:#222");
  // A bar 14 px tall across the end of the line.
  svg.line({panel.at(end).x, panel.at(end).y - 7}, {panel.at(end).x, panel.at(end).y + 7},
           "stroke:#222;stroke-width:2.2");
}

void draw_kilometres(Svg& svg, const Panel& panel) {
  double step = 1000;
  // Takes the first step at least 50 px long on the drawing, else 50 km: at 0.02 px a metre, 1 and
  // 2 km give 20 and 40 px, so 5 km is used.
  for (double s : {1000.0, 2000.0, 5000.0, 10000.0, 20000.0, 50000.0}) {
    step = s;
    if (s * panel.proj.scale() >= 50) break;
  }
  for (double m = step; m <= panel.proj.last_metre(); m += step) {
    // The direction comes from points 5 m either side; the floor on len avoids dividing by zero
    // where both clamp to one point.
    const Point p = panel.at(m), a = panel.at(m - 5), b = panel.at(m + 5);
    const double len = std::max(std::hypot(b.x - a.x, b.y - a.y), 1e-9);
    const Point n{-(b.y - a.y) / len,
                  (b.x - a.x) / len};  // to the right of the direction of travel
    // The tick spans 4 px each side of the track; the label sits 15 px out and 3 px lower for its
    // baseline.
    svg.line({p.x - n.x * 4, p.y - n.y * 4}, {p.x + n.x * 4, p.y + n.y * 4},
             "stroke:#555;stroke-width:1");
    svg.text({p.x + n.x * 15, p.y + n.y * 15 + 3},
             std::to_string(static_cast<int>(m / 1000)) + " km", 9, "middle",
             std::string("fill:#777") + kHalo);
  }
}

// A label in a row, tied by a leader line to its point on the track.
struct Label {
  Point point;
  std::string text;
  double width = 0;
  LabelRows::Placed placed;
};

// A label text on a white box, so that leader lines behind it do not cross it.
void boxed_text(Svg& svg, const Label& l, double baseline, double size, const std::string& style) {
  // The box runs from 0.85 of the font size above the baseline to 0.25 below, and 2 px wider on
  // each side.
  svg.rect(l.placed.x - 2, baseline - size * 0.85, l.width + 4, size * 1.1, "fill:#fff");
  svg.text({l.placed.x, baseline}, l.text, size, "start", style);
}

void draw_station_labels(Svg& svg, const Panel& panel, LabelRows& rows) {
  std::vector<Label> labels;
  for (const ScenarioSlot* s : plan_stations(panel.in.slots)) {
    // The label and dot point at metre valore3, while the band in draw_track spans valore1 to
    // valore2.
    Label l{panel.at(s->valore3), cp1252_to_utf8(s->testo), 0, {}};
    l.width = text_width(l.text, kStationFont);
    l.placed = rows.place(l.point.x, l.width);
    labels.push_back(l);
  }
  // Row 0 sits just above the track, and later rows climb upward 16 px apart.
  auto baseline = [&](const Label& l) { return panel.top - kPad - 4 - l.placed.row * kStationRow; };
  // Every leader line is drawn before any text, so the white boxes cover lines that pass behind
  // other labels.
  for (const Label& l : labels) {
    svg.line({l.placed.x + l.width / 2, baseline(l) + 3}, {l.point.x, l.point.y - 4},
             "stroke:#2f6fdf;stroke-width:0.8");
  }
  for (const Label& l : labels) {
    svg.circle(l.point, 4, "fill:#2f6fdf;stroke:#fff;stroke-width:1.2");
    boxed_text(svg, l, baseline(l), kStationFont, "fill:#1c4aa8;font-weight:bold");
  }
}

std::string board_value(const TrackCell& c) {
  if (c.oggetto == kSpeedBoard) {
    // Each speed keeps its s-side in steps of 20 and its d-side divided by 5 below.
    const int s = c.dato1 / 20, d = c.dato1 % 20 * 5;
    return d == 0 ? std::to_string(s) : std::to_string(s) + "/" + std::to_string(d);
  }
  return std::to_string(c.dato1);
}

bool has_value_label(uint8_t k) {
  return k == kSpeedBoard || k == kSlowdownStart || k == kSlowdownEnd || k == kSlowdownWarning;
}

void draw_objects(Svg& svg, const Panel& panel) {
  const std::vector<TrackCell>& cells = panel.in.cells;
  // Starts far off so that the first value is always written.
  Point last_label{-1e9, -1e9};
  for (size_t c = 0; c < cells.size(); ++c) {
    const Point p = panel.at(object_metre(c));
    if (!draw_object_symbol(svg, p, cells[c].oggetto)) continue;
    const uint8_t k = cells[c].oggetto;
    // On a crowded plan a value is left out rather than written over the one before.
    if (!has_value_label(k) || std::hypot(p.x - last_label.x, p.y - last_label.y) < 18) continue;
    svg.text(
        {p.x, p.y - 8}, board_value(cells[c]), 9, "middle",
        std::string(k == kSpeedBoard ? "fill:#000" : "fill:#c25e00") + ";font-weight:bold" + kHalo);
    last_label = p;
  }
}

void draw_board_labels(Svg& svg, const Panel& panel, double bottom, LabelRows& rows) {
  std::vector<Label> labels;
  const std::vector<TrackCell>& cells = panel.in.cells;
  for (size_t c = 0; c < cells.size(); ++c) {
    const int slot = cells[c].dato1;
    // dato1 is a slot index here; indices outside the table are skipped.
    if (cells[c].oggetto != kIndicationBoard || slot < 0 || slot >= kSlotCount) continue;
    Label l{panel.at(object_metre(c)),
            board_caption(panel.in.slots[static_cast<size_t>(slot)].testo),
            0,
            {}};
    l.width = text_width(l.text, kBoardFont);
    l.placed = rows.place(l.point.x, l.width);
    labels.push_back(l);
  }
  // Rows stack downward below the track's bottom, 14 px apart.
  auto baseline = [&](const Label& l) { return bottom + kPad + 10 + l.placed.row * kBoardRow; };
  for (const Label& l : labels) {
    svg.line({l.point.x, l.point.y + 5}, {l.placed.x + l.width / 2, baseline(l) - 10},
             "stroke:#2a8a3a;stroke-width:0.6");
  }
  for (const Label& l : labels) {
    boxed_text(svg, l, baseline(l), kBoardFont, "fill:#1d6b2b");
  }
}

}  // namespace

double draw_plan_panel(Svg& svg, const PlanInput& in, double top, double left, double width) {
  Panel panel{in, PlanProjection(in.plan, line_length(in), width, kMaxPlanHeight), left, width, 0};
  if (panel.proj.empty()) {
    svg.text({left, top + 20}, "the geometry file holds no plan coordinates", 12, "start");
    return top + 30;
  }
  // The station labels go in rows above the track; how many decides where it starts.
  LabelRows station_rows(left, left + width, kStationRows);
  // A dry run with the same centres, widths and order as draw_station_labels, so the fresh
  // LabelRows there fills the same rows.
  for (const ScenarioSlot* s : plan_stations(in.slots)) {
    station_rows.place(left + panel.proj.at(s->valore3).x,
                       text_width(cp1252_to_utf8(s->testo), kStationFont));
  }
  // Three station rows put the track 3 * 16 + 24 + 4 = 76 px below top.
  panel.top = top + station_rows.rows_used() * kStationRow + kPad + 4;
  const double bottom = panel.top + panel.proj.height();
  // Drawing order is stacking order: tunnels lie under the track, and object symbols are drawn
  // over everything.
  draw_tunnels(svg, panel);
  draw_track(svg, panel);
  draw_kilometres(svg, panel);
  LabelRows station_labels(left, left + width, kStationRows);
  draw_station_labels(svg, panel, station_labels);
  LabelRows board_rows(left, left + width, kBoardRows);
  draw_board_labels(svg, panel, bottom, board_rows);
  draw_objects(svg, panel);
  // Two board rows give bottom + 24 + 28 + 8 = bottom + 60.
  return bottom + kPad + board_rows.rows_used() * kBoardRow + 8;
}

}  // namespace brevanto

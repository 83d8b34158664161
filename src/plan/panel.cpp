// The plan panel: the track as seen from above, with what stands along it.
#include <algorithm>
#include <cmath>

#include "plan/layout.h"
#include "platform/cp1252.h"

namespace brevanto {
namespace {

constexpr double kMaxPlanHeight = 520;
constexpr double kPad = 24;  // room around the track for symbols and kilometre labels
constexpr double kStationFont = 12, kStationRow = 16;
constexpr int kStationRows = 10;
constexpr double kBoardFont = 10, kBoardRow = 14;
constexpr int kBoardRows = 10;
constexpr double kValueFont = 9, kKmFont = 9;
// A white outline behind a text keeps it readable over lines.
constexpr const char* kHalo =
    ";paint-order:stroke;stroke:#fff;stroke-width:3;stroke-linejoin:round";

struct Panel {
  PlanFrame& frame;
  PlanProjection proj;
  double top = 0;  // of the track drawing
  const PlanInput& in() const { return frame.in; }
  bool shows(double metre) const { return metre >= frame.range.from && metre <= frame.range.to; }
  Point at(double metre) const {
    const Point p = proj.at(metre);
    return {frame.left + p.x, top + p.y};
  }
  std::vector<Point> path(double a, double b) const {
    // About two points a pixel: finer is invisible, coarser shows corners.
    const double step = std::max(1.0, 0.5 / proj.scale());
    std::vector<Point> points;
    for (const Point& p : proj.path(a, b, step)) {
      const Point q{frame.left + p.x, top + p.y};
      // A point within a pixel of the one before adds nothing to see.
      if (!points.empty() && std::hypot(q.x - points.back().x, q.y - points.back().y) < 1) {
        continue;
      }
      points.push_back(q);
    }
    return points;
  }
};

void draw_tunnels(Svg& svg, const Panel& panel) {
  const std::vector<TrackCell>& cells = panel.in().cells;
  for (size_t c = 0; c < cells.size(); ++c) {
    if (cells[c].montagna == 0 || (c > 0 && cells[c - 1].montagna != 0)) continue;
    size_t last = c;
    while (last + 1 < cells.size() && cells[last + 1].montagna != 0) ++last;
    const double a = static_cast<double>(c) * 50, b = static_cast<double>(last + 1) * 50;
    if (b < panel.frame.range.from || a > panel.frame.range.to) continue;
    svg.begin_group("tunnel, cells " + std::to_string(c) + " to " + std::to_string(last) +
                    ", type " + std::to_string(cells[c].montagna));
    svg.polyline(panel.path(a, b), "fill:none;stroke:#9c8468;stroke-opacity:0.5;stroke-width:12");
    svg.end_group();
  }
}

void draw_track(Svg& svg, const Panel& panel) {
  const MetreRange& r = panel.frame.range;
  const double end = static_cast<double>(line_length(panel.in()));
  for (const ScenarioSlot* s : plan_stations(panel.in().slots)) {
    svg.polyline(panel.path(s->valore1, s->valore2),
                 "fill:none;stroke:#2f6fdf;stroke-opacity:0.45;stroke-width:8");
  }
  svg.polyline(panel.path(end, r.to),
               "fill:none;stroke:#999;stroke-width:1.5;stroke-dasharray:6,4");
  svg.polyline(panel.path(r.from, end), "fill:none;stroke:#222;stroke-width:2.2");
  if (panel.shows(0)) svg.circle(panel.at(0), 3.5, "fill:#222");
  if (panel.shows(end)) {
    const Point e = panel.at(end);
    svg.line({e.x, e.y - 7}, {e.x, e.y + 7}, "stroke:#222;stroke-width:2.2");
  }
}

void draw_kilometres(Svg& svg, const Panel& panel) {
  const MetreRange& r = panel.frame.range;
  const double step = tick_step(panel.proj.scale(), 60);
  for (double m = std::ceil(r.from / step) * step; m <= r.to; m += step) {
    const Point p = panel.at(m), a = panel.at(m - 5), b = panel.at(m + 5);
    const double len = std::max(std::hypot(b.x - a.x, b.y - a.y), 1e-9);
    // To the right of the direction of travel.
    const Point n{-(b.y - a.y) / len, (b.x - a.x) / len};
    svg.line({p.x - n.x * 4, p.y - n.y * 4}, {p.x + n.x * 4, p.y + n.y * 4},
             "stroke:#555;stroke-width:1");
    const std::string label = km_label(m, step) + " km";
    const Point at{p.x + n.x * 15, p.y + n.y * 15 + 3};
    const Box box = text_box(at, text_width(label, kKmFont), kKmFont, 0);
    if (!panel.frame.labels.is_free(box)) continue;  // a scale tick, not worth a count
    panel.frame.labels.take(box);
    svg.text(at, label, kKmFont, "middle", std::string("fill:#777") + kHalo);
  }
}

// A label in a row, tied by a leader line to its point on the track.
struct Label {
  Point point;
  std::string text;
  double width = 0;
  LabelRows::Placed placed;
  double metre = 0;
};

// A label text on a white box, so that leader lines behind it do not cross it.
void boxed_text(Svg& svg, const Label& l, double baseline, double size, const std::string& style) {
  svg.rect(l.placed.x - 2, baseline - size * 0.85, l.width + 4, size * 1.1, "fill:#fff");
  svg.text({l.placed.x, baseline}, l.text, size, "start", style);
}

// The labels of `items` in rows; those with no room are counted as left out.
std::vector<Label> place_in_rows(PlanFrame& frame, std::vector<Label> items, double font,
                                 int max_rows, int& rows_used) {
  LabelRows rows(frame.left, frame.left + frame.width, max_rows);
  std::vector<Label> placed;
  for (Label& l : items) {
    l.width = text_width(l.text, font);
    const std::optional<LabelRows::Placed> p = rows.place(l.point.x, l.width);
    if (!p) {
      frame.labels.leave_out(label_at(l.text, l.metre));
      continue;
    }
    l.placed = *p;
    placed.push_back(std::move(l));
  }
  rows_used = rows.rows_used();
  return placed;
}

std::vector<Label> station_labels(const Panel& panel) {
  std::vector<Label> labels;
  for (const ScenarioSlot* s : plan_stations(panel.in().slots)) {
    if (!panel.shows(s->valore3)) continue;
    labels.push_back(
        {panel.at(s->valore3), cp1252_to_utf8(s->testo), 0, {}, static_cast<double>(s->valore3)});
  }
  return labels;
}

void draw_station_labels(Svg& svg, const Panel& panel, const std::vector<Label>& labels) {
  auto baseline = [&](const Label& l) { return panel.top - kPad - 4 - l.placed.row * kStationRow; };
  for (const Label& l : labels) {
    svg.line({l.placed.x + l.width / 2, baseline(l) + 3}, {l.point.x, l.point.y - 4},
             "stroke:#2f6fdf;stroke-width:0.8");
  }
  for (const Label& l : labels) {
    svg.circle(l.point, 4, "fill:#2f6fdf;stroke:#fff;stroke-width:1.2");
    panel.frame.labels.take(text_box({l.placed.x, baseline(l)}, l.width, kStationFont));
    boxed_text(svg, l, baseline(l), kStationFont, "fill:#1c4aa8;font-weight:bold");
  }
}

}  // namespace

std::string board_value(const TrackCell& c) {
  if (c.oggetto == kSpeedBoard) {
    // Each speed keeps its s-side in steps of 20 and its d-side divided by 5 below.
    const int s = c.dato1 / 20, d = c.dato1 % 20 * 5;
    return d == 0 ? std::to_string(s) : std::to_string(s) + "/" + std::to_string(d);
  }
  return std::to_string(c.dato1);
}

namespace {

bool has_value_label(uint8_t k) {
  return k == kSpeedBoard || k == kSlowdownStart || k == kSlowdownEnd || k == kSlowdownWarning;
}

// One by one, with their values; an overview counts them in the strip instead.
void draw_objects(Svg& svg, const Panel& panel) {
  const std::vector<TrackCell>& cells = panel.in().cells;
  for (size_t c = 0; c < cells.size(); ++c) {
    if (!panel.shows(object_metre(c))) continue;
    const uint8_t k = cells[c].oggetto;
    const Point p = panel.at(object_metre(c));
    if (!draw_object(svg, panel.in(), c, p) || !has_value_label(k)) continue;
    const std::string value = board_value(cells[c]);
    const Point at{p.x, p.y - 8};
    if (!panel.frame.labels.try_take(text_box(at, text_width(value, kValueFont), kValueFont, 0),
                                     label_at(value, object_metre(c)))) {
      continue;
    }
    svg.text(
        at, value, kValueFont, "middle",
        std::string(k == kSpeedBoard ? "fill:#000" : "fill:#c25e00") + ";font-weight:bold" + kHalo);
  }
}

std::vector<Label> board_labels(const Panel& panel) {
  std::vector<Label> labels;
  const std::vector<TrackCell>& cells = panel.in().cells;
  for (size_t c = 0; c < cells.size(); ++c) {
    const int slot = cells[c].dato1;
    if (cells[c].oggetto != kIndicationBoard || slot < 0 || slot >= kSlotCount) continue;
    if (!panel.shows(object_metre(c))) continue;
    labels.push_back({panel.at(object_metre(c)),
                      board_caption(panel.in().slots[static_cast<size_t>(slot)].testo),
                      0,
                      {},
                      object_metre(c)});
  }
  return labels;
}

void draw_board_labels(Svg& svg, const Panel& panel, const std::vector<Label>& labels,
                       double bottom) {
  auto baseline = [&](const Label& l) { return bottom + kPad + 10 + l.placed.row * kBoardRow; };
  for (const Label& l : labels) {
    svg.line({l.point.x, l.point.y + 5}, {l.placed.x + l.width / 2, baseline(l) - 10},
             "stroke:#2a8a3a;stroke-width:0.6");
  }
  for (const Label& l : labels) {
    panel.frame.labels.take(text_box({l.placed.x, baseline(l)}, l.width, kBoardFont));
    boxed_text(svg, l, baseline(l), kBoardFont, "fill:#1d6b2b");
  }
}

}  // namespace

double draw_plan_panel(Svg& svg, PlanFrame& frame, double top) {
  const double chord_end = std::min(static_cast<double>(line_length(frame.in)), frame.range.to);
  Panel panel{
      frame, PlanProjection(frame.in.path, frame.range, chord_end, frame.width, kMaxPlanHeight), 0};
  if (panel.proj.empty()) {
    svg.text({frame.left, top + 20}, "the geometry file holds no plan coordinates", 12, "start");
    return top + 30;
  }
  // The station labels go in rows above the track; how many decides where it starts.
  int station_rows = 0, board_rows = 0;
  std::vector<Label> stations =
      place_in_rows(frame, station_labels(panel), kStationFont, kStationRows, station_rows);
  // An overview has no room for the texts of boards; a shorter stretch shows them.
  std::vector<Label> boards = frame.overview() ? std::vector<Label>{}
                                               : place_in_rows(frame, board_labels(panel),
                                                               kBoardFont, kBoardRows, board_rows);
  frame.axes = {panel.proj.x_axis(), panel.proj.y_axis()};
  panel.top = top + station_rows * kStationRow + kPad + 4;
  const double bottom = panel.top + panel.proj.height();
  for (std::vector<Label>* labels : {&stations, &boards}) {
    for (Label& l : *labels) l.point.y += panel.top;  // placed before the top was known
  }
  draw_tunnels(svg, panel);
  draw_track(svg, panel);
  draw_station_labels(svg, panel, stations);
  draw_board_labels(svg, panel, boards, bottom);
  draw_kilometres(svg, panel);
  if (!frame.overview()) draw_objects(svg, panel);
  return bottom + kPad + board_rows * kBoardRow + 8;
}

}  // namespace brevanto

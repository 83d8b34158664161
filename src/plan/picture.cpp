/*
 * Lays out the whole SVG picture of a compiled line. plan_svg resolves the metre range, then draws
 * an optional rejection banner, the plan panel, a compass of the plan axes, a legend, the strip
 * panel and lastly the title. Every panel shares one PlanFrame, which carries the input, the
 * range, the horizontal extent from 60 to 1570 px, and the record of labels placed and left out.
 * The title is written last although it sits at the top, so that its count of left-out labels
 * covers every panel. The object helpers here (symbol, name, title, draw_object) are also used by
 * the strip lanes.
 */
#include <cmath>
#include <stdexcept>
#include <string>

#include "plan/layout.h"
#include "platform/cp1252.h"

namespace brevanto {
namespace {

// Picture width in pixels; panels span from kLeft to kWidth - kRight, which is 1510 px.
constexpr double kWidth = 1600;
constexpr double kLeft = 60, kRight = 30;

// An upward triangle 9 px wide, with its tip 5 px above p and its base 3.5 px below, used for the
// three slowdown kinds.
void triangle(Svg& svg, Point p, std::string_view style) {
  svg.polygon({{p.x, p.y - 5}, {p.x + 4.5, p.y + 3.5}, {p.x - 4.5, p.y + 3.5}}, style);
}

// A square stood on a corner, each corner 4.5 px from p, used for code points and code cuts.
void diamond(Svg& svg, Point p, std::string_view style) {
  svg.polygon({{p.x, p.y - 4.5}, {p.x + 4.5, p.y}, {p.x, p.y + 4.5}, {p.x - 4.5, p.y}}, style);
}

std::string metres(double m) {
  return std::to_string(static_cast<int64_t>(std::llround(m))) + " m";
}

// "Left out: A at 100 m, B at 150 m", the first 40 of them and how many more.
std::string left_out_list(const std::vector<std::string>& labels) {
  // With 43 labels the list names the first 40 and ends " and 3 more"; an empty list leaves only
  // the prefix.
  constexpr size_t kListed = 40;
  std::string list = "Left out: ";
  for (size_t i = 0; i < labels.size() && i < kListed; ++i) {
    list += (i > 0 ? ", " : "") + labels[i];
  }
  if (labels.size() > kListed) list += " and " + std::to_string(labels.size() - kListed) + " more";
  return list;
}

// The title, what the picture shows, and what it had no room for.
void draw_title(Svg& svg, const PlanFrame& frame) {
  const PlanInput& in = frame.in;
  const std::string name = cp1252_to_utf8(in.slots[kSlotScenery].testo);
  const std::string code = cp1252_to_utf8(in.slots[kSlotCabClock].testo);
  svg.text({kLeft, 28}, name + " " + code, 20, "start", "fill:#000;font-weight:bold");
  std::string facts = "line " + std::to_string(line_length(in)) + " m, " +
                      std::to_string(plan_stations(in.slots).size()) + " stations, " +
                      std::to_string(in.cells.size()) + " track cells of 50 m; shown " +
                      metres(frame.range.from) + " to " + metres(frame.range.to);
  // In an overview the strips count objects instead of drawing symbols and the legend has no
  // symbols, so the facts line says so.
  if (frame.overview()) facts += " (overview: objects counted, no values or board texts)";
  svg.text({kLeft, 46}, facts, 12, "start", "fill:#444");
  // The count is complete only because plan_svg calls this after every panel. The group's title
  // carries the list of names, so the visible note can stay one short line.
  if (frame.labels.left_out() > 0) {
    const int n = frame.labels.left_out();
    svg.begin_group(left_out_list(frame.labels.left_out_labels()));
    svg.text({kLeft, 62},
             std::to_string(n) + (n == 1 ? " label" : " labels") +
                 " left out for lack of room: draw a shorter stretch (--from, --to)",
             11, "start", "fill:#b03000");
    svg.end_group();
  }
}

// A rejected build: the rejection and its place, above everything drawn.
void draw_rejection_banner(Svg& svg, const PlanRejection& r) {
  // The band runs from y 68 to 90 with its text baseline at 83. plan_svg starts the plan panel at
  // 100 instead of 72 when there is a rejection, so the two do not overlap.
  svg.begin_group(r.where + ": " + r.message, "class=\"rejection\"");
  // Reaches 6 px past the panel on each side: x from 54, width 1510 + 12.
  svg.rect(kLeft - 6, 68, kWidth - kLeft - kRight + 12, 22, "fill:#fde8e6;stroke:#c0261b");
  // With a metre, the note says where compilation stopped; without one, it only says that later
  // entries were skipped.
  const std::string stretch =
      r.from ? "; not compiled from " + metres(*r.from) + " on" : "; entries after it not compiled";
  svg.text({kLeft, 83}, "Rejected at " + r.where + ": " + r.message + stretch, 12, "start",
           "fill:#a01b12;font-weight:bold");
  svg.end_group();
}

// The plan is turned so that the line runs from left to right; arrows show
// which way the geometry file's own x and y axes point.
void draw_compass(Svg& svg, std::pair<Point, Point> axis, Point at) {
  const Point axes[] = {axis.first, axis.second};
  const char* names[] = {"x", "y"};
  for (int i = 0; i < 2; ++i) {
    const Point d = axes[i];
    // A unit direction gives a 22 px shaft, with the letter placed 32 px out, 10 px beyond the
    // tip.
    const Point tip{at.x + d.x * 22, at.y + d.y * 22};
    svg.line(at, tip, "stroke:#777;stroke-width:1.2");
    // (-d.y, d.x) is d turned a quarter turn; the head's back corners lie 6 px back along d and 3
    // px to either side of it.
    svg.polygon({tip,
                 {tip.x - d.x * 6 - d.y * 3, tip.y - d.y * 6 + d.x * 3},
                 {tip.x - d.x * 6 + d.y * 3, tip.y - d.y * 6 - d.x * 3}},
                "fill:#777");
    svg.text({at.x + d.x * 32, at.y + d.y * 32 + 4}, names[i], 11, "middle", "fill:#777");
  }
  // The caption ends 40 px left of the centre, so it clears the arrows, which reach 32 px.
  svg.text({at.x - 40, at.y + 4}, "plan axes", 10, "end", "fill:#777");
}

}  // namespace

// Symbols are centred on p. A kind outside the nine cases draws nothing and returns false.
bool draw_object_symbol(Svg& svg, Point p, uint8_t oggetto) {
  switch (oggetto) {
    case kSignal:
      svg.circle(p, 3.8, "fill:#e0241b;stroke:#600;stroke-width:1");
      return true;
    case kSlowdownWarning:
      triangle(svg, p, "fill:#ffd400;stroke:#c25e00;stroke-width:1");
      return true;
    case kSlowdownStart:
      triangle(svg, p, "fill:#f28c00;stroke:#c25e00;stroke-width:1");
      return true;
    case kSlowdownEnd:
      triangle(svg, p, "fill:#fff;stroke:#c25e00;stroke-width:1.2");
      return true;
    case kSpeedBoard:
      svg.rect(p.x - 3.5, p.y - 3.5, 7, 7, "fill:#fff;stroke:#000;stroke-width:1.4");
      return true;
    case kIndicationBoard:
      svg.rect(p.x - 3.5, p.y - 3.5, 7, 7, "fill:#2a8a3a;stroke:#114;stroke-width:0.6");
      return true;
    case kStationStop:
      svg.rect(p.x - 1.5, p.y - 6, 3, 12, "fill:#1c4aa8");
      return true;
    case kCodePoint:
      diamond(svg, p, "fill:#8e44ad;stroke:#4a235a;stroke-width:0.8");
      return true;
    case kCodeCut:
      diamond(svg, p, "fill:#fff;stroke:#8e44ad;stroke-width:1.2");
      return true;
    default:
      return false;
  }
}

// An empty name is the test for "no object here": draw_object and draw_counts_lane skip such
// cells, so a kind needs a name here to be drawn or counted.
const char* object_name(uint8_t oggetto) {
  switch (oggetto) {
    case kSignal:
      return "signal";
    case kSpeedBoard:
      return "maximum-speed board";
    case kIndicationBoard:
      return "indication board";
    case kSlowdownWarning:
      return "slowdown warning";
    case kSlowdownStart:
      return "slowdown start";
    case kSlowdownEnd:
      return "slowdown end";
    case kCodePoint:
      return "code point";
    case kCodeCut:
      return "code cut";
    case kStationStop:
      return "station stop";
    default:
      return "";
  }
}

// Builds an object's hover text. For example, a slowdown start with dato1 60 in cell 24 reads
// "slowdown start to 60 km/h at N m, cell 24", followed by its origin when known. The metre is
// truncated, not rounded.
std::string object_title(const PlanInput& in, size_t cell) {
  const TrackCell& c = in.cells[cell];
  std::string title = object_name(c.oggetto);
  if (c.oggetto == kSpeedBoard) title += " " + board_value(c) + " km/h";
  if (c.oggetto == kSlowdownStart || c.oggetto == kSlowdownWarning) {
    title += " to " + std::to_string(c.dato1) + " km/h";
  }
  // dato1 is used as a slot index only inside the slot table; station stops also refuse slot 0.
  if (c.oggetto == kIndicationBoard && c.dato1 >= 0 && c.dato1 < kSlotCount) {
    title += " \"" + board_caption(in.slots[static_cast<size_t>(c.dato1)].testo) + "\"";
  }
  if (c.oggetto == kStationStop && c.dato1 >= 1 && c.dato1 < kSlotCount) {
    title += " of " + cp1252_to_utf8(in.slots[static_cast<size_t>(c.dato1)].testo);
  }
  if (c.oggetto == kCodePoint) title += " code " + std::to_string(c.dato1);
  title += " at " + std::to_string(static_cast<int64_t>(object_metre(cell))) + " m, cell " +
           std::to_string(cell);
  // origins may be shorter than cells or hold empty entries, so both cases are checked.
  if (cell < in.origins.size() && !in.origins[cell].empty()) title += ", " + in.origins[cell];
  return title;
}

bool draw_object(Svg& svg, const PlanInput& in, size_t cell, Point at) {
  // A cell with no named object writes nothing at all, not even an empty group.
  if (object_name(in.cells[cell].oggetto)[0] == '\0') return false;
  svg.begin_group(object_title(in, cell),
                  "class=\"object\" data-cell=\"" + std::to_string(cell) + "\"");
  draw_object_symbol(svg, at, in.cells[cell].oggetto);
  svg.end_group();
  return true;
}

// Lays the entries out left to right on a baseline 10 px below top. Each entry advances by its
// symbol room plus its estimated text width. Returns the top of the next block, 26 px lower.
double draw_legend(Svg& svg, PlanFrame& frame, double top) {
  const double left = frame.left;
  const uint8_t kinds[] = {kSignal,          kSpeedBoard,    kIndicationBoard,
                           kSlowdownWarning, kSlowdownStart, kSlowdownEnd,
                           kCodePoint,       kCodeCut,       kStationStop};
  double x = left;
  const double y = top + 10;
  // An overview counts the objects instead of drawing them.
  for (const uint8_t kind : kinds) {
    // break, not continue: in an overview the loop ends at once, leaving only the station and
    // tunnel keys.
    if (frame.overview()) break;
    const std::string label =
        kind == kSpeedBoard ? object_name(kind) + std::string(" (km/h)") : object_name(kind);
    draw_object_symbol(svg, {x + 5, y}, kind);
    svg.text({x + 14, y + 4}, label, 11, "start", "fill:#333");
    x += 24 + text_width(label, 11);
  }
  // These keys use the same colours as the station extents and tunnel shading in the strip panel.
  svg.line({x, y}, {x + 22, y}, "stroke:#2f6fdf;stroke-opacity:0.45;stroke-width:8");
  svg.text({x + 28, y + 4}, "station extent", 11, "start", "fill:#333");
  x += 38 + text_width("station extent", 11);
  svg.line({x, y}, {x + 22, y}, "stroke:#9c8468;stroke-opacity:0.5;stroke-width:12");
  svg.text({x + 28, y + 4}, "tunnel", 11, "start", "fill:#333");
  return top + 26;
}

std::string plan_svg(const PlanInput& in, const PlanView& view) {
  const std::optional<MetreRange> range = plan_range(in, view);
  // Strip scaling divides by the range length, so an empty stretch is an error here rather than an
  // empty picture.
  if (!range) throw std::invalid_argument("plan_svg: an empty stretch");
  Svg svg;
  PlanFrame frame{in, *range, kLeft, kWidth - kLeft - kRight, {}, {}};
  if (in.rejection) draw_rejection_banner(svg, *in.rejection);
  // Each draw_* call returns the y at which the next block may start.
  double y = draw_plan_panel(svg, frame, in.rejection ? 100 : 72);
  // frame.axes is read only after draw_plan_panel has had the frame; the compass sits at the top
  // right, 40 px inside the right margin.
  if (frame.axes) draw_compass(svg, *frame.axes, {kWidth - kRight - 40, 40});
  y = draw_legend(svg, frame, y);
  y = draw_strip_panel(svg, frame, y + 14);
  // Drawn last although it is placed at the top: its left-out count must include labels dropped by
  // every panel.
  draw_title(svg, frame);
  // The height is wherever the strip panel ended, so the document grows with the rows of station
  // names.
  return svg.finish(kWidth, y);
}

}  // namespace brevanto

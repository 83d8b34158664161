/*
 * Draws the whole plan page as one SVG, from top to bottom: title and facts line, plan panel, a
 * compass for the geometry axes, the legend, then the strip panel. plan_svg chains them, each
 * drawing step returning the y where the next begins, and the last y becomes the page height.
 * draw_object_symbol is shared with the strip's object lane, so the legend and the strip mark each
 * object kind alike.
 */
#include <string>

#include "platform/cp1252.h"
#include "tool/plan_layout.h"

namespace brevanto {
namespace {

constexpr double kWidth = 1600;
// The left margin leaves room for the lane grid labels, which are end-anchored at strip.left - 5.
constexpr double kLeft = 60, kRight = 30;

void triangle(Svg& svg, Point p, std::string_view style) {
  // An upward triangle 9 px wide, centred on p.
  svg.polygon({{p.x, p.y - 5}, {p.x + 4.5, p.y + 3.5}, {p.x - 4.5, p.y + 3.5}}, style);
}

void diamond(Svg& svg, Point p, std::string_view style) {
  svg.polygon({{p.x, p.y - 4.5}, {p.x + 4.5, p.y}, {p.x, p.y + 4.5}, {p.x - 4.5, p.y}}, style);
}

void draw_title(Svg& svg, const PlanInput& in) {
  // Scenario name and code come from two fixed slots and are converted from Windows-1252 for the
  // page.
  const std::string name = cp1252_to_utf8(in.slots[kSlotScenery].testo);
  const std::string code = cp1252_to_utf8(in.slots[kSlotCabClock].testo);
  svg.text({kLeft, 28}, name + " " + code, 20, "start", "fill:#000;font-weight:bold");
  const std::string facts = "line " + std::to_string(line_length(in)) + " m, " +
                            std::to_string(plan_stations(in.slots).size()) + " stations, " +
                            std::to_string(in.cells.size()) + " track cells of 50 m";
  svg.text({kLeft, 46}, facts, 12, "start", "fill:#444");
}

// The plan is turned so that the line runs from left to right; arrows show
// which way the geometry file's own x and y axes point.
void draw_compass(Svg& svg, const PlanProjection& proj, Point at) {
  const Point axes[] = {proj.x_axis(), proj.y_axis()};
  const char* names[] = {"x", "y"};
  for (int i = 0; i < 2; ++i) {
    const Point d = axes[i];
    // Each arrow runs 22 × the axis direction from `at`, with its letter placed further out at 32
    // ×.
    const Point tip{at.x + d.x * 22, at.y + d.y * 22};
    svg.line(at, tip, "stroke:#777;stroke-width:1.2");
    // The head's two back corners lie 6 back along d and 3 to either side across it, along (-d.y,
    // d.x).
    svg.polygon({tip,
                 {tip.x - d.x * 6 - d.y * 3, tip.y - d.y * 6 + d.x * 3},
                 {tip.x - d.x * 6 + d.y * 3, tip.y - d.y * 6 - d.x * 3}},
                "fill:#777");
    svg.text({at.x + d.x * 32, at.y + d.y * 32 + 4}, names[i], 11, "middle", "fill:#777");
  }
  svg.text({at.x - 40, at.y + 4}, "plan axes", 10, "end", "fill:#777");
}

}  // namespace

// Returns whether a symbol was drawn; an unknown kind draws nothing and gives false. Some kinds
// share a shape and differ only in fill.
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

double draw_legend(Svg& svg, double top, double left) {
  const std::pair<uint8_t, const char*> kinds[] = {
      {kSignal, "signal"},
      {kSpeedBoard, "maximum-speed board (km/h)"},
      {kIndicationBoard, "indication board"},
      {kSlowdownWarning, "slowdown warning"},
      {kSlowdownStart, "slowdown start"},
      {kSlowdownEnd, "slowdown end"},
      {kCodePoint, "code point"},
      {kCodeCut, "code cut"},
      {kStationStop, "station stop"},
  };
  double x = left;
  const double y = top + 10;
  for (const auto& [kind, label] : kinds) {
    draw_object_symbol(svg, {x + 5, y}, kind);
    svg.text({x + 14, y + 4}, label, 11, "start", "fill:#333");
    // Advances past the symbol, its gap and the measured label width; the row does not wrap if it
    // runs past the page.
    x += 24 + text_width(label, 11);
  }
  // These swatches use the colours of the strip's station bands and tunnel shading.
  svg.line({x, y}, {x + 22, y}, "stroke:#2f6fdf;stroke-opacity:0.45;stroke-width:8");
  svg.text({x + 28, y + 4}, "station extent", 11, "start", "fill:#333");
  x += 38 + text_width("station extent", 11);
  svg.line({x, y}, {x + 22, y}, "stroke:#9c8468;stroke-opacity:0.5;stroke-width:12");
  svg.text({x + 28, y + 4}, "tunnel", 11, "start", "fill:#333");
  return top + 26;
}

std::string plan_svg(const PlanInput& in) {
  Svg svg;
  draw_title(svg, in);
  const double width = kWidth - kLeft - kRight;
  double y = draw_plan_panel(svg, in, 60, kLeft, width);
  // Built here only for the compass; when it is empty, no compass is drawn.
  const PlanProjection proj(in.plan, line_length(in), width, 1);
  if (!proj.empty()) draw_compass(svg, proj, {kWidth - kRight - 40, 40});
  y = draw_legend(svg, y, kLeft);
  y = draw_strip_panel(svg, in, y + 14, kLeft, width);
  // The page height is the bottom the strip panel returned.
  return svg.finish(kWidth, y);
}

}  // namespace brevanto

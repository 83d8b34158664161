#pragma once
// Pieces of the plan picture shared by its panels: where a metre of the line
// is drawn, room for labels that never overlap, and the scales.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "plan/plan.h"
#include "plan/svg.h"

namespace brevanto {

// The plan coordinates of the metres of a range, turned so that the line's
// chord runs left to right, scaled and placed.
class PlanProjection {
 public:
  // Fits the metres of `range` into a box `width` wide and at most
  // `max_height` tall; the chord runs from range.from to `chord_end`.
  PlanProjection(const std::vector<Point>& path, MetreRange range, double chord_end, double width,
                 double max_height);
  bool empty() const { return empty_; }
  double height() const { return height_; }
  double scale() const { return scale_; }  // pixels a metre
  // Where metre m is drawn, relative to the box's top left corner; m is
  // clamped to the range.
  Point at(double metre) const;
  // The path from metre a to metre b, a point every `step` metres.
  std::vector<Point> path(double a, double b, double step) const;
  // The unit vector of the drawing along which the geometry's +x and +y run.
  Point x_axis() const { return {cos_, sin_}; }
  Point y_axis() const { return {sin_, -cos_}; }

 private:
  const std::vector<Point>& raw_;  // plan metres, x right and y up
  MetreRange range_;
  bool empty_ = true;
  double cos_ = 1, sin_ = 0, scale_ = 1;
  double min_x_ = 0, max_y_ = 0;  // of the turned path, before scaling
  double height_ = 0;
  double offset_x_ = 0;
};

// A rectangle of the picture, in pixels.
struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool overlaps(const Box& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
};

// The box a text takes: `anchor` is -0.5 for a text drawn from its start,
// 0 centred, 0.5 ending at x (as text-anchor start, middle, end).
Box text_box(Point at, double width, double size, double anchor = -0.5);

// Room taken by labels so far; a label goes only where it overlaps none.
class LabelSpace {
 public:
  bool is_free(const Box& box) const;
  void take(const Box& box);
  // Takes the box when it is free; otherwise counts the label `what` (its
  // text and metres) as left out.
  bool try_take(const Box& box, std::string what);
  int left_out() const { return static_cast<int>(left_out_.size()); }
  const std::vector<std::string>& left_out_labels() const { return left_out_; }
  void leave_out(std::string what) { left_out_.push_back(std::move(what)); }

 private:
  static constexpr double kColumn = 64;  // pixels of one bucket of boxes
  std::unordered_map<int64_t, std::vector<Box>> columns_;
  std::vector<std::string> left_out_;
};

// Rows of labels, one above the other: each label goes into the first row
// where it overlaps none there, or nowhere when every row is taken.
class LabelRows {
 public:
  LabelRows(double left, double right, int max_rows)
      : left_(left), right_(right), rows_(static_cast<size_t>(max_rows)) {}
  struct Placed {
    int row = 0;
    double x = 0;  // left edge, kept inside left..right
  };
  std::optional<Placed> place(double centre, double width);
  int rows_used() const { return used_; }

 private:
  double left_, right_;
  std::vector<std::vector<std::pair<double, double>>> rows_;
  int used_ = 0;
};

// The stations of the slot table (slots 1 upwards without gaps).
std::vector<const ScenarioSlot*> plan_stations(const SlotTable& slots);

// An indication board text "(A  )(B )(C)" shown as "A / B / C".
std::string board_caption(const std::string& cp1252_text);

// A label named with its place, "TEXT at M m", as the picture lists those
// it had no room for.
std::string label_at(const std::string& text, double metre);

// The metre at which the object of cell c stands: a signal or board at
// x metres takes cell rnd(x / 50 + 1).
inline double object_metre(size_t cell) {
  return (static_cast<double>(cell) - 1) * 50;
}

// The length of the line in metres, as the slot table records it.
inline int64_t line_length(const PlanInput& in) {
  return in.slots[kSlotSizes].valore2;
}

// A stretch drawn at more metres a pixel than this is an overview: objects
// are counted per kilometre instead of drawn one by one with their values.
constexpr double kOverviewMetresPerPixel = 20;

// The distance between kilometre ticks that keeps them at least `min_pixels`
// apart, and the label of a tick ("12" or "12.5" km).
double tick_step(double pixels_a_metre, double min_pixels);
std::string km_label(double metre, double step);

// The value shown beside a board: a maximum-speed board's speeds ("90" or
// "90/60" for the two sides), a slowdown board's speed.
std::string board_value(const TrackCell& c);

// What an object is, in words: "signal", "maximum-speed board"...
const char* object_name(uint8_t oggetto);

// An object as its title says it: what it is, its values, its cell and
// metres, and where it was read when known.
std::string object_title(const PlanInput& in, size_t cell);

// The symbol of an object kind, shared by the plan, the strip and the legend;
// false for kinds that are not drawn.
bool draw_object_symbol(Svg& svg, Point at, uint8_t oggetto);

// The object of a cell, in a group titled as object_title says, which the
// preview page shows on hovering; false for kinds that are not drawn.
bool draw_object(Svg& svg, const PlanInput& in, size_t cell, Point at);

// What the panels draw from and into.
struct PlanFrame {
  const PlanInput& in;
  MetreRange range;
  double left = 0, width = 0;
  LabelSpace labels;
  // Where the geometry's +x and +y point in the drawing; the plan panel
  // sets them when it has a plan to draw.
  std::optional<std::pair<Point, Point>> axes;
  bool overview() const { return range.length() / width > kOverviewMetresPerPixel; }
};

// The panels, drawn from `top`; each returns the y just below what it drew.
double draw_plan_panel(Svg& svg, PlanFrame& frame, double top);
double draw_strip_panel(Svg& svg, PlanFrame& frame, double top);
double draw_legend(Svg& svg, PlanFrame& frame, double top);

}  // namespace brevanto

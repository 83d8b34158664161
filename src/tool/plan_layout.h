#pragma once
// Pieces of the plan picture shared by its panels: where a metre of the line
// is drawn, and labels stacked in rows so that they do not overlap.
#include <string>
#include <vector>

#include "tool/plan.h"
#include "tool/svg.h"

namespace brevanto {

// The plan coordinates of the assigned metres 0 to last, turned so that the
// line's start-to-end chord runs left to right, scaled and placed.
class PlanProjection {
 public:
  // Fits the path into a box `width` wide and at most `max_height` tall.
  // The path is kept by reference: it must outlive the projection.
  PlanProjection(const std::vector<Point>& plan, int64_t line_length, double width,
                 double max_height);
  bool empty() const { return raw_.empty(); }
  double last_metre() const { return raw_.empty() ? 0 : static_cast<double>(raw_.size() - 1); }
  double height() const { return height_; }
  double scale() const { return scale_; }  // pixels a metre
  // Where metre m is drawn, relative to the box's top left corner; m is
  // clamped to the assigned metres.
  Point at(double metre) const;
  // The path from metre a to metre b, a point every `step` metres.
  std::vector<Point> path(double a, double b, double step) const;
  // The unit vector of the drawing along which the geometry's +x and +y run.
  Point x_axis() const { return {cos_, sin_}; }
  Point y_axis() const { return {sin_, -cos_}; }

 private:
  const std::vector<Point>& raw_;  // plan metres, x right and y up
  double cos_ = 1, sin_ = 0, scale_ = 1;
  double min_x_ = 0, max_y_ = 0;  // of the turned path, before scaling
  double height_ = 0;
  double offset_x_ = 0;
};

// Greedy rows of labels: each label goes into the first row where it does
// not overlap the labels already there.
class LabelRows {
 public:
  LabelRows(double left, double right, int max_rows)
      : left_(left), right_(right), rows_(max_rows) {}
  struct Placed {
    int row = 0;
    double x = 0;  // left edge, kept inside left..right
  };
  Placed place(double centre, double width);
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

// The metre at which the object of cell c stands: a signal or board at
// x metres takes cell rnd(x / 50 + 1).
inline double object_metre(size_t cell) {
  return (static_cast<double>(cell) - 1) * 50;
}

// The length of the line in metres, as the slot table records it.
inline int64_t line_length(const PlanInput& in) {
  return in.slots[kSlotSizes].valore2;
}

// The symbol of an object kind, shared by the plan, the strip and the legend;
// false for kinds that are not drawn.
bool draw_object_symbol(Svg& svg, Point at, uint8_t oggetto);

// The panels, drawn from `top` between `left` and `left + width`; each
// returns the y just below what it drew.
double draw_plan_panel(Svg& svg, const PlanInput& in, double top, double left, double width);
double draw_strip_panel(Svg& svg, const PlanInput& in, double top, double left, double width);
double draw_legend(Svg& svg, double top, double left);

}  // namespace brevanto

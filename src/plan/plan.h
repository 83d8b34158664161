#pragma once
// A picture of a compiled line, for `scenario-tool plan` and the preview page:
// the plan of the track with its tunnels, stations and lineside objects, and
// below it strips of the objects, speed limit, gradient, adhesion and
// curvature along a straight scale of kilometres.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "finish/decoders.h"
#include "model/records.h"
#include "plan/svg.h"

namespace brevanto {

struct GeometryGrid;

// The rejection of the build that compiled what is drawn: where it stands
// in its source ("FILE:LINE"), what it says, and the metre from which the
// entries after it were not read, when the rejection has a position.
struct PlanRejection {
  std::string where;
  std::string message;
  std::optional<double> from;
  // For two objects in one cell: the metres of the cell refused, marked
  // with the message, which names both occupants.
  std::optional<double> conflict;
};

struct PlanInput {
  std::vector<TrackCell> cells;
  SlotTable slots;
  std::vector<Point> path;  // the plan position of metres 0, 1, 2... as far as assigned
  // Where each cell's object was read ("FILE:LINE"), where known; may be empty.
  std::vector<std::string> origins;
  // The sharpest turn per metre in each cell (positive to the right); taken
  // from the path when empty.
  std::vector<double> curvature;
  // A rejected build is drawn as far as it was compiled, under a banner.
  std::optional<PlanRejection> rejection;
};

// The assigned metres from 0 on, as the geometry file holds them or as the
// grid of a build in memory computes them.
std::vector<Point> plan_path(const GeometryFile& geometry);
std::vector<Point> plan_path(const GeometryGrid& grid);
// From a checked geometry file, read through one buffer of constant size:
// 16 bytes a metre, less than the file holds.
std::vector<Point> plan_path(const GeometryLayout& layout, const ReadAt& read_at);

// The sharpest turn per metre in each of `cells` cells of 50 m, positive to
// the right: from the path, the turn of one metre's step to the next; from
// the grid, the runs that compute it (the same values, without computing
// every metre).
std::vector<double> plan_curvature(const std::vector<Point>& path, size_t cells);
std::vector<double> plan_curvature(const GeometryGrid& grid, size_t cells);

// The stretch to draw, in metres from the start of the line.
struct PlanView {
  std::optional<double> from, to;
};

// The stretch a view stands for: by default the whole line and a short
// margin of the track beyond its end, clamped to the metres the picture
// knows. Nothing when the stretch is empty.
struct MetreRange {
  double from = 0, to = 0;
  double length() const { return to - from; }
};
std::optional<MetreRange> plan_range(const PlanInput& in, const PlanView& view);

// The whole SVG document; the view must give a range (see plan_range).
std::string plan_svg(const PlanInput& input, const PlanView& view = {});

}  // namespace brevanto

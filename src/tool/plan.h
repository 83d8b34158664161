#pragma once
// A picture of a compiled line, for `scenario-tool plan`: the plan of the
// track from the geometry file with its tunnels, stations and lineside
// objects, and below it a strip of the speed limit, gradient and adhesion.
#include <string>
#include <vector>

#include "finish/decoders.h"
#include "model/records.h"
#include "tool/svg.h"

namespace brevanto {

struct PlanInput {
  std::vector<TrackCell> cells;
  SlotTable slots;
  std::vector<Point> plan;  // metres 0 on whose coordinates are assigned, x right and y up
};

// The metres from 0 on whose two coordinates are assigned (and finite), read
// from a checked geometry file: 16 bytes a metre, less than the file holds.
std::vector<Point> plan_path(const GeometryLayout& layout, const ReadAt& read_at);

// The whole SVG document.
std::string plan_svg(const PlanInput& input);

}  // namespace brevanto

#pragma once
// A picture of a compiled line, for `scenario-tool plan`: the plan of the
// track from the geometry file with its tunnels, stations and lineside
// objects, and below it a strip of the speed limit, gradient and adhesion.
#include <string>
#include <vector>

#include "finish/decoders.h"
#include "model/records.h"

namespace brevanto {

struct PlanInput {
  std::vector<TrackCell> cells;
  SlotTable slots;
  GeometryFile geometry;
};

// The whole SVG document.
std::string plan_svg(const PlanInput& input);

}  // namespace brevanto

#pragma once
// The cab-code placement pass: code points with code 180 around every
// slowdown and before the signals that stand shortly before one.
#include "model/build.h"

namespace brevanto {

// Runs over the track array once; records codes 11, 12 and 13 and goes on.
// Never addresses a cell outside 0..N: such a cell counts as occupied.
void place_cab_codes(Build& b);

}  // namespace brevanto

#pragma once
// The speed-limit and adhesion profile laid over the track array: each line
// closes the stretch of the value before it.
#include "model/build.h"
#include "service_reader/service_reading.h"

namespace brevanto {

// A speed-limit line ("velocit") and an adhesion line ("aderenza").
Ending read_speed_line(Build& b, ServiceReading& r);
Ending read_adhesion_line(Build& b, ServiceReading& r);

// At the end of the file: the values in force run on to cell N - 3 (at least
// the cell at each fill index is written).
void finish_profile(Build& b, ServiceReading& r);

}  // namespace brevanto

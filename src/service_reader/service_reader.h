#pragma once
// The service reader: the second half of the reading routine.
#include "model/build.h"
#include "platform/file_system.h"

namespace brevanto {

// Reads the service description into slots 84 and 86, the station slots and
// the track array, deletes it and checks the kilometre reference points.
// Throws ReadFailure for a run-time failure of the reading.
void read_service_description(Build& b, FileSystem& fs);

}  // namespace brevanto

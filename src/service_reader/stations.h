#pragma once
// Stations: one slot each, from slot 1 upwards, and for most types a stop
// marker with approach marks in the track array.
#include "model/build.h"
#include "service_reader/service_reading.h"

namespace brevanto {

// Reads a station line's values into the next station slot and places its
// marks; checks its place against the track, the station before it and the
// slots of the indication boards.
Ending read_station(Build& b, ServiceReading& r);

}  // namespace brevanto

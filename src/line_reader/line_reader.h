#pragma once
// The line reader: the first half of the reading routine. Reads the line
// description into the slot table, the track array and the geometry grid,
// and deletes it.
#include "model/build.h"
#include "platform/file_system.h"

namespace brevanto {

// Reads the line description. Returns true when the service description is
// to be read next: the line description was read to its end, or its reading
// stopped with code 15. Throws ReadFailure for a run-time failure of the
// reading; the caller's failure handler deals with it.
bool read_line_description(Build& b, FileSystem& fs);

}  // namespace brevanto

#pragma once
// `memorizza_dati`: the whole reading routine, both halves, with its one
// failure handler for run-time failures (code 25).
#include "model/build.h"
#include "platform/file_system.h"

namespace brevanto {

void memorizza_dati(Build& b, FileSystem& fs);

}  // namespace brevanto

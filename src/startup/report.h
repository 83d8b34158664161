#pragma once
// How a build's outcome is put into words for the user.
#include <string>

#include "model/build_status.h"

namespace brevanto {

// "build error CODE at POSITION m: MEANING", without "at ..." for a code
// that records no position, and followed by ": CAUSE" when a file operation
// failed while reading.
std::string describe_rejection(const BuildStatus& status);

}  // namespace brevanto

#pragma once
// The name of the temporary file that a write fills before renaming it over
// its target: short and independent of the target's name, so that any name
// that fits the file system has a temporary that fits too.
#include <cstddef>
#include <string>

namespace brevanto {

// The longest temporary name (without its folder) that temporary_name gives.
constexpr size_t kTemporaryNameMax = 40;

// A fresh temporary name in the folder of `path`: ".brevanto-PID-N.tmp".
std::string temporary_name(const std::string& path);

}  // namespace brevanto

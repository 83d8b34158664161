#pragma once
// A made-up scenario as large as the format allows: the two text sources of a
// line with curves every few hundred metres, gradients, tunnels, boards,
// stations and thousands of speed limits, signals and slowdowns, laid out so
// that the build accepts it with no rejection. For measuring the build, and
// for authors who want a large example.
#include <cstdint>
#include <string>

namespace brevanto {

constexpr int32_t kShortestGeneratedLine = 10000;
constexpr int32_t kLongestGeneratedLine = 1000000;  // the longest line the build accepts

struct GeneratedSources {
  std::string line_description;     // NAME_linea.txt: Windows-1252, lines ended by CR LF
  std::string service_description;  // NAME_CODE-.txt: the same
};

// The same length and seed give the same bytes on every machine. The length
// must lie between the two bounds above (std::invalid_argument otherwise).
GeneratedSources generate_scenario(int32_t length, uint64_t seed);

}  // namespace brevanto

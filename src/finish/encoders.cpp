#include "finish/encoders.h"

namespace brevanto {

void encode_track_file(const Build&, OutputFile&) {}     // stub
void encode_slot_file(const Build&, OutputFile&) {}      // stub
void encode_geometry_file(const Build&, OutputFile&) {}  // stub
std::string track_file_bytes(const Build&) {
  return {};
}
std::string slot_file_bytes(const Build&) {
  return {};
}
std::string geometry_file_bytes(const Build&) {
  return {};
}

}  // namespace brevanto

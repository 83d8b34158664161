#pragma once
// What one reading of the line description carries from step to step, shared
// by the general section and the body.
#include <cstdint>
#include <span>
#include <string_view>

#include "line_reader/field_stream.h"
#include "model/build.h"
#include "platform/file_system.h"

namespace brevanto {

struct LineReading {
  Build& b;
  FileSystem& fs;
  FieldStream in;
  int32_t entry_line = 0;         // line of the keyword field last read
  int64_t fill_point = 0;         // first cell whose gradient is not yet written
  int32_t previous_gradient = 0;  // in force up to the next gradient position
};

// Reads the next keyword field into the current field.
void read_keyword(LineReading& r);

// Records a rejection of the entry being read, with the line of its keyword.
void record(LineReading& r, BuildError code);
void record_at(LineReading& r, BuildError code, int32_t position);

// The reading is over: the line description is deleted.
void delete_line_description(LineReading& r);

// The body: gradients, curves, tunnels and boards, then the gradients and the
// plan completed to the end of the track. Returns false when the reading
// ended with a rejection that stops it.
bool read_body(LineReading& r);

}  // namespace brevanto

#pragma once
// Output that goes to a stream (standard output for dump and `plan -o -`)
// is checked like a file: a write that failed is a file error, not success.
#include <ostream>
#include <string>

namespace brevanto {

// Flushes `out`; a FileError("write", name, reason) when anything written to
// it was lost (a full disk, a closed pipe, /dev/full).
void check_written(std::ostream& out, const std::string& name);

}  // namespace brevanto

#pragma once
// Output that goes to a stream (standard output for dump and `plan -o -`)
// is checked like a file: a write that failed is a file error, not success.
#include <ostream>
#include <string>

namespace brevanto {

// Flushes `out`; a FileError("write", name, reason) when anything written to
// it was lost (a full disk, a closed pipe, /dev/full).
void check_written(std::ostream& out, const std::string& name);

// Where an -o name sends the output: "-" and /dev/stdout to standard output,
// /dev/stderr to standard error (written to as streams: /dev/stdout is a link
// that a file renamed over it would replace), anything else to a file.
enum class OutputTo { kFile, kStandardOutput, kStandardError };
OutputTo output_to(const std::string& name);

// The stream the output goes to (nullptr for a file).
std::ostream* output_stream(OutputTo to, std::ostream& out, std::ostream& err);

// The name a failed write to the stream is reported under.
const char* stream_name(OutputTo to);

}  // namespace brevanto

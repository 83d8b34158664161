#pragma once
// Where an executable's own image ends: everything its ELF or PE headers
// account for (headers, segments, sections, symbols, signature). Bytes past
// that end were appended to the file.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace brevanto {

// Reads `length` bytes at `offset` of the file; fewer only past its end.
using ReadPart = std::function<std::string(uint64_t offset, uint64_t length)>;

struct ImageEnd {
  uint64_t end = 0;  // may lie past the file's size: the file was cut
  // A PE's signature (its certificate table) that ends the file: a signing
  // tool appends it after everything, a payload included. [signature,
  // signature_end), both 0 when there is none; a signature anywhere else
  // counts as part of the image.
  uint64_t signature = 0;
  uint64_t signature_end = 0;
  std::string fault;  // not empty: the headers are not those of an executable
  // The parts of the file that are loaded into memory when the program runs
  // (an ELF's loadable segments, a PE's sections but those discarded), as
  // [begin, end) offsets; debugging information is not among them.
  std::vector<std::pair<uint64_t, uint64_t>> loaded;
};

// The end of the ELF (32 or 64 bits, little-endian) or PE (PE32 or PE32+)
// image held by a file of `file_size` bytes.
ImageEnd executable_image_end(uint64_t file_size, const ReadPart& read);

}  // namespace brevanto

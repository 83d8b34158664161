#pragma once
// Small executable images built field by field, for the tests of where an
// image ends and of the packages appended to it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "package/image_end.h"
#include "package/package_mark.h"
#include "package/payload.h"

namespace brevanto::test {

inline void put(std::string& bytes, uint64_t at, uint64_t value, int width) {
  if (bytes.size() < at + width) bytes.resize(at + width, '\0');
  for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

struct Extent {
  uint32_t type = 1;  // a section's (8 takes no room in the file) or a segment's (1 is loaded)
  uint64_t offset = 0;
  uint64_t size = 0;
};

// A little-endian ELF64 file: its header, the program headers at 64, the
// section headers at `shoff` (none when 0), and zero bytes up to `size`.
inline std::string elf64(uint64_t size, const std::vector<Extent>& segments, uint64_t shoff,
                         const std::vector<Extent>& sections) {
  std::string bytes(size, '\0');
  bytes.replace(0, 4,
                "\x7F"
                "ELF");
  put(bytes, 4, 2, 1);  // 64 bits
  put(bytes, 5, 1, 1);  // little-endian
  put(bytes, 32, segments.empty() ? 0 : 64, 8);
  put(bytes, 40, shoff, 8);
  put(bytes, 54, 56, 2);
  put(bytes, 56, segments.size(), 2);
  put(bytes, 58, 64, 2);
  put(bytes, 60, sections.size(), 2);
  for (size_t i = 0; i < segments.size(); ++i) {
    put(bytes, 64 + 56 * i, segments[i].type, 4);
    put(bytes, 64 + 56 * i + 8, segments[i].offset, 8);
    put(bytes, 64 + 56 * i + 32, segments[i].size, 8);
  }
  for (size_t i = 0; i < sections.size(); ++i) {
    put(bytes, shoff + 64 * i + 4, sections[i].type, 4);
    put(bytes, shoff + 64 * i + 24, sections[i].offset, 8);
    put(bytes, shoff + 64 * i + 32, sections[i].size, 8);
  }
  bytes.resize(size);
  return bytes;
}

// A PE32+ file: headers of 0x400 bytes, the sections' raw data, optionally a
// COFF symbol table and its string table, and a certificate table.
struct PeLayout {
  std::vector<Extent> sections;
  uint64_t symbols = 0, symbol_count = 0, strings_size = 0;
  uint64_t certificate = 0, certificate_size = 0;
};

inline std::string pe32plus(uint64_t size, const PeLayout& layout) {
  std::string bytes(size, '\0');
  bytes.replace(0, 2, "MZ");
  put(bytes, 0x3C, 0x40, 4);
  bytes.replace(0x40, 4, std::string("PE\0\0", 4));
  put(bytes, 0x44, 0x8664, 2);
  put(bytes, 0x46, layout.sections.size(), 2);
  put(bytes, 0x4C, layout.symbols, 4);
  put(bytes, 0x50, layout.symbol_count, 4);
  put(bytes, 0x54, 240, 2);  // the optional header of PE32+ with 16 directories
  const uint64_t opt = 0x58;
  put(bytes, opt, 0x20B, 2);
  put(bytes, opt + 60, 0x400, 4);  // SizeOfHeaders
  put(bytes, opt + 108, 16, 4);
  put(bytes, opt + 112 + 32, layout.certificate, 4);
  put(bytes, opt + 112 + 36, layout.certificate_size, 4);
  for (size_t i = 0; i < layout.sections.size(); ++i) {
    put(bytes, opt + 240 + 40 * i + 16, layout.sections[i].size, 4);
    put(bytes, opt + 240 + 40 * i + 20, layout.sections[i].offset, 4);
  }
  if (layout.symbols != 0) {
    put(bytes, layout.symbols + 18 * layout.symbol_count, layout.strings_size, 4);
  }
  bytes.resize(size);
  return bytes;
}

// The image with an empty mark at `at`, as the stock installer carries it.
inline std::string with_empty_mark(std::string image, size_t at) {
  return image.replace(at, kMarkSize, encode_mark(PackageMark{}));
}

// What `package` makes of a stock image and a tail (payload and trailer):
// the image with its mark filled for the tail, then the tail.
inline std::string packaged(std::string image, const std::string& tail) {
  const ImageEnd end = executable_image_end(image.size(), [&](uint64_t offset, uint64_t length) {
    return offset >= image.size() ? std::string() : image.substr(offset, length);
  });
  if (const std::optional<size_t> at = find_mark(image, end.loaded))
    image.replace(*at, kMarkSize, encode_mark(mark_of_tail(tail)));
  return image + tail;
}

// The package with its trailer's version and lengths changed and the checksum
// made to fit them, so that only the change is wrong with it.
inline std::string with_trailer(std::string package, size_t image_size,
                                const std::function<void(Trailer&)>& change) {
  const size_t at = package.size() - kTrailerSize;
  Trailer trailer;
  decode_trailer(std::string_view(package).substr(at), trailer);
  change(trailer);
  put(package, at, trailer.version, 4);
  for (size_t i = 0; i < 6; ++i) put(package, at + 4 + 4 * i, trailer.text_lengths[i], 4);
  const std::string_view payload = std::string_view(package).substr(image_size, at - image_size);
  put(package, at + 28, package_checksum(payload, trailer), 4);
  return package;
}

}  // namespace brevanto::test

#pragma once
// A scenario package: a stock installer executable with a scenario appended,
// which the installer finds at its own end and installs instead of the one
// it carries. Byte grammar (integers little-endian):
//
//   package      = image payload trailer
//   image        = the stock installer, byte for byte but its mark, which
//                  says that this payload and trailer follow
//                  (package_mark.h); it ends where its own ELF or PE
//                  headers say (image_end.h)
//   payload      = identity linea treno note rallentamenti scheda
//                  ; the six texts of a scenario folder, each as its bytes
//                  ; (UTF-8, LF line ends), one after the other, no separator
//   trailer      = version text-lengths checksum magic        ; 40 bytes
//   version      = u32 1
//   text-lengths = 6 u32                   ; bytes of each text, payload order
//   checksum     = u32                     ; CRC-32 (zlib) of the payload
//                                          ; followed by version and text-lengths
//   magic        = "BRVNTPKG"              ; the file's last 8 bytes
//
// The image, the payload and the trailer fill the file exactly: a package
// whose bytes past the image do not end in a sound trailer, whose lengths do
// not add up to the file, or whose checksum differs is damaged.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/scenario_texts.h"

namespace brevanto {

inline constexpr std::string_view kPackageMagic = "BRVNTPKG";
inline constexpr uint32_t kPackageVersion = 1;
inline constexpr size_t kTrailerSize = 4 + 6 * 4 + 4 + 8;

// The largest text a package may carry, like any text source: the largest
// scenario the format allows is under 1 MiB.
inline constexpr uint32_t kMaxPackageText = 64u << 20;

struct Trailer {
  uint32_t version = kPackageVersion;
  std::array<uint32_t, 6> text_lengths{};
  uint32_t checksum = 0;
};

// CRC-32 of the payload followed by the trailer's version and lengths.
uint32_t package_checksum(std::string_view payload, const Trailer& trailer);

// The payload and the trailer of the texts: what is appended to the image.
std::string encode_package_tail(const ScenarioTexts& texts);

// The trailer's fields from its 40 bytes, or false when the magic is not there.
bool decode_trailer(std::string_view bytes, Trailer& trailer);

// The six texts as views into a payload of the trailer's lengths.
ScenarioTexts texts_of_payload(std::string_view payload, const Trailer& trailer);

}  // namespace brevanto

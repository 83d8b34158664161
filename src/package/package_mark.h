#pragma once
// A package's mark: a block of the installer's own image that says whether a
// scenario follows the image. The stock installer carries it empty; `package`
// fills it in the package's copy of the image. A package whose scenario is
// then missing, cut, or dropped (`strip`, a signing tool rewriting the file)
// is known as damaged by its own program instead of passing for the stock
// installer. Byte layout (integers little-endian):
//
//   mark     = magic state appended checksum reserved     ; 40 bytes
//   magic    = 16 bytes, found only here in an installer's image
//   state    = u32     ; 0 empty (the stock installer), 1 a scenario follows
//   appended = u64     ; the bytes of payload and trailer after the image
//   checksum = u32     ; the trailer's checksum (payload.h)
//   reserved = 8 zero bytes
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brevanto {

inline constexpr size_t kMarkSize = 40;
using MarkBytes = std::array<unsigned char, kMarkSize>;

// The magic, stored back to front so that no program but the installer
// carries it the right way round.
inline constexpr std::array<unsigned char, 16> kMarkMagicReversed{
    0x5A, 0xA5, 0xE7, 0x3C, '>', 'K', 'R', 'A', 'M', '-', 'T', 'N', 'V', 'R', 'B', '<'};

// The mark as the stock installer carries it: the magic, then zeros.
constexpr MarkBytes empty_mark() {
  MarkBytes bytes{};
  for (size_t i = 0; i < kMarkMagicReversed.size(); ++i) {
    bytes[i] = kMarkMagicReversed[kMarkMagicReversed.size() - 1 - i];
  }
  return bytes;
}

struct PackageMark {
  bool follows = false;   // a scenario follows the image
  uint64_t appended = 0;  // its payload and trailer's bytes
  uint32_t checksum = 0;  // its trailer's checksum
};

// The mark's fields from its bytes (the magic not looked at), or nothing
// when they are not a mark's.
std::optional<PackageMark> decode_mark(std::string_view bytes);

// The mark's bytes, magic included.
std::string encode_mark(const PackageMark& mark);

// The mark of a package whose image is followed by `tail` (payload and
// trailer, as encode_package_tail makes them).
PackageMark mark_of_tail(std::string_view tail);

// Where the one mark in the parts of `file` that are `loaded` (image_end.h)
// starts, or nothing when they hold none or more than one: then it is no
// installer of this project. (A debug build's debugging information holds
// a copy of the mark's constant, which is never loaded.)
std::optional<size_t> find_mark(std::string_view file,
                                const std::vector<std::pair<uint64_t, uint64_t>>& loaded);

}  // namespace brevanto

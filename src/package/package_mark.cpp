/*
 * Builds, reads and locates the installer's 40-byte package mark. encode_mark writes the magic and
 * then the state, appended length, checksum and reserved zeros, little-endian. decode_mark checks
 * those same fields but not the magic. mark_of_tail derives a filled-in mark from the
 * payload-and-trailer bytes. find_mark searches only the loaded ranges of the file and accepts
 * exactly one whole copy of the magic.
 */
#include "package/package_mark.h"

#include <algorithm>

#include "package/payload.h"

namespace brevanto {
namespace {

constexpr size_t kMagicSize = kMarkMagicReversed.size();

// Little-endian: the byte at `at + width - 1` is shifted in first, so it ends up most significant;
// the caller must ensure `width` bytes exist.
uint64_t get(std::string_view bytes, size_t at, int width) {
  uint64_t value = 0;
  for (int i = width - 1; i >= 0; --i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

void put(std::string& out, uint64_t value, int width) {
  for (int i = 0; i < width; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The magic the right way round, put together at run time from the reversed
// copy: read through a volatile reference, it is never folded into a
// constant of this program's image.
std::string mark_magic() {
  std::string magic(kMagicSize, '\0');
  for (size_t i = 0; i < kMagicSize; ++i) {
    const volatile unsigned char& byte = kMarkMagicReversed[kMagicSize - 1 - i];
    magic[i] = static_cast<char>(byte);
  }
  return magic;
}

// The parts in order, those that overlap or touch made one, so that a byte
// is looked at once.
std::vector<std::pair<uint64_t, uint64_t>> merged(
    std::vector<std::pair<uint64_t, uint64_t>> parts) {
  // Sorting by start lets one pass merge: [0,10), [5,8), [10,20) becomes [0,20), since 5 <= 10 and
  // 10 <= 10.
  std::sort(parts.begin(), parts.end());
  std::vector<std::pair<uint64_t, uint64_t>> out;
  for (const auto& part : parts) {
    if (!out.empty() && part.first <= out.back().second) {
      out.back().second = std::max(out.back().second, part.second);
    } else {
      out.push_back(part);
    }
  }
  return out;
}

}  // namespace

std::optional<PackageMark> decode_mark(std::string_view bytes) {
  if (bytes.size() != kMarkSize) return std::nullopt;
  PackageMark mark;
  // Fields start right after the 16-byte magic: state at 16, appended at 20, checksum at 28,
  // reserved at 32.
  const uint64_t state = get(bytes, 16, 4);
  mark.appended = get(bytes, 20, 8);
  mark.checksum = static_cast<uint32_t>(get(bytes, 28, 4));
  if (state > 1 || get(bytes, 32, 8) != 0) return std::nullopt;
  mark.follows = state == 1;
  // An empty mark must be all zeros after the magic.
  if (!mark.follows && (mark.appended != 0 || mark.checksum != 0)) return std::nullopt;
  return mark;
}

std::string encode_mark(const PackageMark& mark) {
  std::string bytes = mark_magic();
  put(bytes, mark.follows ? 1 : 0, 4);
  put(bytes, mark.appended, 8);
  put(bytes, mark.checksum, 4);
  put(bytes, 0, 8);
  return bytes;
}

PackageMark mark_of_tail(std::string_view tail) {
  PackageMark mark;
  Trailer trailer;
  mark.follows = true;
  mark.appended = tail.size();
  // A tail too short for a trailer, or whose trailer does not decode, leaves the checksum 0.
  if (tail.size() >= kTrailerSize &&
      decode_trailer(tail.substr(tail.size() - kTrailerSize), trailer))
    mark.checksum = trailer.checksum;
  return mark;
}

std::optional<size_t> find_mark(std::string_view file,
                                const std::vector<std::pair<uint64_t, uint64_t>>& loaded) {
  const std::string magic = mark_magic();
  std::optional<size_t> found;
  for (const auto& [begin, end] : merged(loaded)) {
    // A range reaching past the file's end is clipped to it, and one starting beyond it is
    // skipped.
    const uint64_t to = std::min<uint64_t>(end, file.size());
    if (begin >= to) continue;
    const std::string_view part = file.substr(begin, to - begin);
    for (size_t at = part.find(magic); at != std::string_view::npos;
         at = part.find(magic, at + 1)) {
      // Searching again from at + 1 finds overlapping copies too; a second copy, or one whose 40
      // bytes run past the part, means no mark.
      if (found || at + kMarkSize > part.size()) return std::nullopt;
      found = begin + at;
    }
  }
  return found;
}

}  // namespace brevanto

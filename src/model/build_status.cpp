#include "model/build_status.h"

#include <array>

namespace brevanto {
namespace {

struct CodeInfo {
  int32_t code;
  bool positioned;
  std::string_view meaning;
};

constexpr std::array<CodeInfo, 26> kCodes{{
    {1, false, "line length out of range (above 1000000 m or below 0)"},
    {2, false, "a kilometre reference point is not a multiple of 50"},
    {3, false, "cab signal repetition start is not a multiple of 50"},
    {4, false, "cab signal repetition end is not a multiple of 50"},
    {5, false, "cab signal repetition keyword holds neither 4 nor 9"},
    {6, true, "indication board on an occupied cell"},
    {7, true, "code line on an occupied cell"},
    {8, true, "station position is not a multiple of 50"},
    {9, true, "station length is not a multiple of 100"},
    {10, false, "no slot left for the next station below the board texts"},
    {11, true, "no room for a cab code point before a signal near a slowdown warning board"},
    {12, true, "no free cell for a cab code point ahead of a slowdown start board"},
    {13, true, "no free cell for a repeated cab code point or before the signal after a slowdown"},
    {15, true, "position lies beyond the end of the track"},
    {16, true, "signal on an occupied cell"},
    {17, true, "slowdown warning board on an occupied cell"},
    {18, true, "slowdown start board on an occupied cell"},
    {19, true, "slowdown end board on an occupied cell"},
    {20, true, "slowdown approach mark on an occupied cell"},
    {21, true, "maximum-speed indicator board on an occupied cell"},
    {22, true, "station begins less than 350 m after the end of the previous one"},
    {24, false, "station stop marker would fall into cell 1 or lower"},
    {25, false,
     "run-time failure while reading a text source (a value missing at the end of the file, a "
     "number too large for its field, an entry outside the track, or a file that could not be "
     "read)"},
    {101, false, "the line description does not exist"},
    {102, false, "the line description has no [generale] section"},
    {103, false, "curve keyword without class digit, or the line geometry runs past 1000000 m"},
}};

const CodeInfo* find(int32_t code) {
  for (const CodeInfo& info : kCodes) {
    if (info.code == code) return &info;
  }
  return nullptr;
}

}  // namespace

std::string_view meaning_of(int32_t code) {
  const CodeInfo* info = find(code);
  return info ? info->meaning : std::string_view{};
}

bool has_position(int32_t code) {
  const CodeInfo* info = find(code);
  return info && info->positioned;
}

}  // namespace brevanto

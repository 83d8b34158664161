#pragma once
// The build error code and position: the build's record of the last
// rejection of the scenario data. Code 0 means both sources were accepted.
#include <cstdint>
#include <string>
#include <string_view>

namespace brevanto {

// Which text source a rejection came from, for reporting it at its line.
enum class Source : uint8_t { kNone, kLineDescription, kServiceDescription, kTrack };

struct BuildStatus {
  int32_t code = 0;
  int32_t position = 0;  // metres; kept across builds like the form variable it stands for
  // Where the rejected entry stands, for diagnostics: the text source and the
  // line of its keyword field (0 when unknown), or the cell for the placement pass.
  Source source = Source::kNone;
  int32_t line = 0;
  // When a file operation failed while reading: the operation, the path and
  // the system's reason, which say more than the code's meaning.
  std::string cause;
};

// Run-time failure of the reading (a read past the end, a number too wide
// for its field, an access outside the track array): code 25.
constexpr int32_t kReadFailure = 25;
constexpr int32_t kOutOfRange = 15;

// What a build error code means, in one line of English ("" for an unknown code).
std::string_view meaning_of(int32_t code);

// Whether a code records a build error position.
bool has_position(int32_t code);

}  // namespace brevanto

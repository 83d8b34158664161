#pragma once
// A build reading a line description held in memory.
#include <string>
#include <string_view>

#include "line_reader/line_reader.h"
#include "model/build.h"
#include "platform/memory_file_system.h"
#include "support/support.h"

namespace brevanto::testing {

struct LineFixture {
  MemoryFileSystem fs;
  Build b;
  bool service_next = false;

  explicit LineFixture(int32_t geometry_flag = 1) {
    b.identity = ScenarioIdentity{"Brevanto", "L47100"};
    b.paths = scenario_paths("dir", b.identity);
    b.geometry_flag = geometry_flag;
    fs.files()[b.paths.service_description] = "service";
  }

  // Reads `text` (LF line ends, made CR LF) as the line description.
  LineFixture& read(std::string_view text) {
    fs.files()[b.paths.line_description] = crlf(text);
    service_next = read_line_description(b, fs);
    return *this;
  }

  bool line_left() { return fs.files().count(b.paths.line_description) != 0; }
  bool service_left() { return fs.files().count(b.paths.service_description) != 0; }
  const TrackCell& cell(int i) const { return b.track.at(static_cast<size_t>(i)); }
  const ScenarioSlot& slot(int i) const { return b.slots.at(static_cast<size_t>(i)); }
};

// A general section giving length L and nothing else, closed by "[corpo]".
inline std::string general(int32_t length) {
  return "[generale]\nlunghezza percorso, " + std::to_string(length) + "\n[corpo]\n";
}

}  // namespace brevanto::testing

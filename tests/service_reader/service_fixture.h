#pragma once
// A build with a bare track array of N = 520 (a line of 19000 m) and a
// service description held in memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "model/build.h"
#include "platform/memory_file_system.h"
#include "service_reader/service_reader.h"
#include "support/support.h"

namespace brevanto::testing {

class ServiceReaderTest : public ::testing::Test {
 protected:
  static constexpr uint8_t kUnwritten = 0xEE;  // profile bytes no line has reached

  ServiceReaderTest() {
    b.identity = {"Prova", "P1"};
    b.paths = scenario_paths("folder", b.identity);
    resize_track(520);
  }

  void resize_track(int32_t n) {
    b.N = n;
    b.has_track = true;
    TrackCell blank;
    blank.velocita = kUnwritten;
    blank.aderenza = kUnwritten;
    b.track.assign(static_cast<size_t>(n) + 1, blank);
  }

  void put_service(std::string_view lf_text) {
    fs.files()[b.paths.service_description] = crlf(lf_text);
  }

  // Reads a service description given with LF line ends.
  void read(std::string_view lf_text) {
    put_service(lf_text);
    read_service_description(b, fs);
  }

  bool service_exists() { return fs.files().count(b.paths.service_description) != 0; }
  TrackCell& cell(int64_t i) { return b.track.at(static_cast<size_t>(i)); }
  ScenarioSlot& slot(int i) { return b.slots.at(static_cast<size_t>(i)); }

  MemoryFileSystem fs;
  Build b;
};

}  // namespace brevanto::testing

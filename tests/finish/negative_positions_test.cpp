// A signal, slowdown or code line is judged by the cell its position gives,
// not by the position itself: a small negative position whose cell exists is
// placed like any other, and only a cell outside the track array fails the
// reading (code 25), keeping what was written before it. Through the whole
// build in memory.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "finish/build.h"
#include "platform/memory_file_system.h"

namespace brevanto {
namespace {

constexpr int32_t kUntouched = -424242;  // a position no rejection records

// cell, oggetto, dato1
using Object = std::tuple<int, int, int>;

struct Case {
  const char* what;
  std::string entry;
  int32_t code;
  int32_t position;
  std::vector<Object> first_cells;  // objects in cells 0 to 9 after the build
  bool service_left;
};

std::vector<Case> cases() {
  const std::string signal_tail = ", 1, 5, 1, 1, 0, 2, 2, 1, 1, 0\n";
  return {
      // rnd(-75 / 50 + 1) = rnd(-0.5) = 0; every approach mark falls below 0.
      {"signal at -75", "segnale, -75" + signal_tail, 0, kUntouched, {{0, 1, 52}}, false},
      {"signal at -76", "segnale, -76" + signal_tail, 25, kUntouched, {}, false},
      // rnd(-25 / 50) = rnd(-0.5) = 0.
      {"code line at -25", "abbattimento, -25, 180\n", 0, kUntouched, {{0, 12, 180}}, false},
      {"code line at -26", "abbattimento, -26, 180\n", 25, kUntouched, {}, false},
      // Start board in cell 0, end board in cell 2; no warning board below 1500 m.
      {"slowdown at -50 inside the track",
       "rallentamento, -50, 30, 100, 1, 1, 0\n",
       0,
       kUntouched,
       {{0, 3, 30}, {2, 2, 30}},
       false},
      // The start board's cell 0 passes its test; the end board's cell -2 fails.
      {"slowdown ending below cell 0",
       "rallentamento, -50, 30, -100, 1, 1, 0\n",
       25,
       kUntouched,
       {},
       false},
      // What a code line placed before the failing entry stays written.
      {"a failure keeps earlier entries",
       "abbattimento, 300, 180\nsegnale, -76" + signal_tail,
       25,
       kUntouched,
       {{6, 12, 180}},
       false},
  };
}

std::string crlf(std::string_view lf_text) {
  std::string out;
  for (char c : lf_text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

TEST(NegativePositions, AreJudgedByTheCellTheyGive) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem fs;
    Build b;
    b.identity = {"Brevanto", "L47100"};
    b.paths = scenario_paths("/s", b.identity);
    b.status.position = kUntouched;
    fs.files()[b.paths.line_description] =
        crlf("[generale]\nlunghezza percorso, 5000\n[corpo]\npendenza, 0, 0\n[fine]\n");
    fs.files()[b.paths.service_description] =
        crlf("[generale]\nvelocita, 0, 90\n" + c.entry + "[fine]\n");
    std::ostringstream out, err;
    Console console{out, err};
    memorizza_percorso(b, fs, console, 1);

    EXPECT_EQ(b.status.code, c.code);
    EXPECT_EQ(b.status.position, c.position);
    std::vector<Object> first_cells;
    for (int i = 0; i < 10; ++i) {
      const TrackCell& cell = b.track.at(i);
      // Cell 1 carries the integrity marker in dato1, not an object.
      if (cell.oggetto != 0) first_cells.emplace_back(i, cell.oggetto, cell.dato1);
    }
    EXPECT_EQ(first_cells, c.first_cells);
    EXPECT_EQ(fs.files().count(b.paths.line_description), 0u);
    EXPECT_EQ(fs.files().count(b.paths.service_description) != 0, c.service_left);
    EXPECT_EQ(fs.files().count(b.paths.track_file), 1u);
    EXPECT_EQ(err.str(), "");
  }
}

}  // namespace
}  // namespace brevanto

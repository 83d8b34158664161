// Every build error code, each reached from a small scenario through the
// whole build in memory: the code, the position it records, which text
// sources the build leaves behind and whether the compiled files are written.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "crlf.h"
#include "finish/build.h"
#include "platform/memory_file_system.h"

namespace brevanto {
namespace {

constexpr int32_t kUntouched = -424242;  // a position no rejection records

// A line of 5000 m (cells 0 to 240) with whatever body it is given.
std::string line_with(std::string_view body) {
  return "[generale]\nlunghezza percorso, 5000\n[corpo]\n" + std::string(body) + "[fine]\n";
}

std::string service_with(std::string_view entries) {
  return "[generale]\n" + std::string(entries) + "[fine]\n";
}

const std::string kPlainLine = line_with("pendenza, 0, 0\n");

// Seventy-eight indication boards leave board slots 80 down to 3 taken, so
// the first station already reaches the board texts.
std::string line_full_of_boards() {
  std::string body;
  for (int i = 0; i < 78; ++i)
    body += "cartello_indicatore, " + std::to_string(100 + i * 100) + ", B\n";
  return "[generale]\nlunghezza percorso, 10000\n[corpo]\n" + body + "[fine]\n";
}

struct Case {
  const char* what;
  std::optional<std::string> line;  // nothing: no line description on disk
  std::string service;
  int32_t code;
  int32_t position;  // kUntouched for the codes that record none
  bool service_left;
  bool compiled;
};

std::string signal(int metres) {
  return "segnale, " + std::to_string(metres) + ", 1, 5, 1, 1, 0, 2, 2, 1, 1, 0\n";
}

std::string station(int metres, int type, int length) {
  return "stazione, " + std::to_string(metres) + ", " + std::to_string(type) + ", " +
         std::to_string(length) + ", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, Nome\n";
}

const std::string kService = service_with("velocita, 0, 90\n");

std::vector<Case> cases() {
  return {
      {"line length above 1000000", "[generale]\nlunghezza percorso, 1000001\n[fine]\n", kService,
       1, kUntouched, true, false},
      {"kilometre point not a multiple of 50",
       "[generale]\nlunghezza percorso, 5000\nprogressiva chilometrica uno, 1025, 0, 0\n"
       "[corpo]\n[fine]\n",
       kService, 2, kUntouched, false, true},
      {"repetition start",
       "[generale]\nlunghezza percorso, 5000\n"
       "ripetizione segnali 4 codici, 25, 1000\n[fine]\n",
       kService, 3, kUntouched, true, true},
      {"repetition end",
       "[generale]\nlunghezza percorso, 5000\n"
       "ripetizione segnali 4 codici, 50, 1025\n[fine]\n",
       kService, 4, kUntouched, true, true},
      {"repetition without code system",
       "[generale]\nlunghezza percorso, 5000\n"
       "ripetizione segnali codici, 50, 1000\n[fine]\n",
       kService, 5, kUntouched, true, true},
      {"indication board on a speed board",
       line_with("indicatori_vmax, 400, 90, 90, 90, 0, , , , 0\ncartello_indicatore, 400, T\n"),
       kService, 6, 400, true, true},
      {"code line on a signal", kPlainLine,
       service_with(signal(1000) + "abbattimento, 1050, 180\n"), 7, 1050, false, true},
      {"station position", kPlainLine, service_with(station(1025, 26, 300)), 8, 1025, false, true},
      {"station length", kPlainLine, service_with(station(1000, 26, 250)), 9, 1000, false, true},
      {"no slot below the board texts", line_full_of_boards(), service_with(station(9000, 26, 300)),
       10, kUntouched, false, true},
      // Signals in cells 19, 20, 21 and a warning board in cell 22: the
      // signal in cell 21 has signals in both cells before it.
      {"no code point before a signal near a warning board", kPlainLine,
       service_with(signal(900) + signal(950) + signal(1000) +
                    "rallentamento, 2250, 120, 500, 0, 0, 0\n"),
       11, 21 * 50, false, true},
      // Start board in cell 21; signals fill cells 14 to 16, the first window.
      {"no free cell ahead of a start board", kPlainLine,
       service_with(signal(650) + signal(700) + signal(750) +
                    "rallentamento, 1000, 120, 500, 0, 0, 0\n"),
       12, 21 * 50, false, true},
      // Start board in cell 21 at speed 60: the eighth step, cell 29, and
      // both its neighbours hold signals.
      {"no free cell for a repeated code point", kPlainLine,
       service_with(signal(1350) + signal(1400) + signal(1450) +
                    "rallentamento, 1000, 60, 1000, 0, 0, 0\n"),
       13, 29 * 50, false, true},
      {"line position beyond the track", line_with("pendenza, 30000, 0\n"), kService, 15, 30000,
       false, true},
      {"service position beyond the track", kPlainLine, service_with("velocita, 12000, 90\n"), 15,
       12000, false, true},
      {"two signals in one cell", kPlainLine, service_with(signal(1000) + signal(1000)), 16, 1000,
       false, true},
      {"warning board on a signal", kPlainLine,
       service_with(signal(1050) + "rallentamento, 2250, 30, 500, 1, 0, 0\n"), 17, 2250, false,
       true},
      {"start board on a signal", kPlainLine,
       service_with(signal(1000) + "rallentamento, 1000, 30, 500, 1, 0, 0\n"), 18, 1000, false,
       true},
      {"end board on a signal", kPlainLine,
       service_with(signal(1500) + "rallentamento, 1000, 30, 500, 1, 0, 0\n"), 19, 1000, false,
       true},
      {"approach mark on its own warning board", kPlainLine,
       service_with("rallentamento, 1775, 30, 500, 1, 1, 0\n"), 20, 1775, false, true},
      {"speed board on an indication board",
       line_with("cartello_indicatore, 400, T\nindicatori_vmax, 400, 90, 90, 90, 0, , , , 0\n"),
       kService, 21, 400, true, true},
      {"stations too close", kPlainLine,
       service_with(station(1000, 26, 300) + station(1300, 26, 300)), 22, 1300, false, true},
      {"stop marker in cell 1", kPlainLine, service_with(station(0, 23, 100)), 24, kUntouched,
       false, true},
      {"line number too wide", line_with("pendenza, 0, 99999999999\n"), kService, 25, kUntouched,
       false, true},
      {"line without a length", "[generale]\nsfondo uno, 1\n[corpo]\npendenza, 0, 0\n[fine]\n",
       kService, 25, kUntouched, false, false},
      {"service number too wide", kPlainLine, service_with("sabbia, 40000\n"), 25, kUntouched,
       false, true},
      {"service keyword without its values", kPlainLine, "[generale]\norologio, 7\n", 25,
       kUntouched, false, true},
      {"no line description", std::nullopt, kService, 101, kUntouched, true, false},
      {"no general section", "lunghezza percorso, 5000\n[fine]\n", kService, 102, kUntouched, true,
       false},
      {"curve without class digit", line_with("curvas7, 1000, 100\n"), kService, 103, kUntouched,
       true, true},
  };
}

// A build in memory of the sources given (no line description for nothing);
// what it shows goes to `err`.
void build_small(Build& b, MemoryFileSystem& fs, const std::optional<std::string>& line,
                 const std::string& service, std::ostream& err) {
  b.identity = {"Brevanto", "L47100"};
  b.paths = scenario_paths("/s", b.identity);
  b.status.position = kUntouched;
  if (line) fs.files()[b.paths.line_description] = crlf(*line);
  fs.files()[b.paths.service_description] = crlf(service);
  std::ostringstream out;
  Console console{out, err};
  memorizza_percorso(b, fs, console, 1);
}

TEST(BuildCodes, EveryCodeFromASmallScenario) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem fs;
    Build b;
    std::ostringstream err;
    try {
      build_small(b, fs, c.line, c.service, err);
    } catch (const ProgramEnd& end) {
      ADD_FAILURE() << end.message;
      continue;
    }

    EXPECT_EQ(b.status.code, c.code);
    EXPECT_EQ(b.status.position, c.position);
    EXPECT_EQ(fs.files().count(b.paths.line_description), 0u);
    EXPECT_EQ(fs.files().count(b.paths.service_description) != 0, c.service_left);
    for (const std::string* compiled :
         {&b.paths.geometry_file, &b.paths.slot_file, &b.paths.track_file}) {
      EXPECT_EQ(fs.files().count(*compiled) != 0, c.compiled) << *compiled;
    }
    EXPECT_EQ(err.str(), "");  // rejections are never shown by the build

    // The build in memory comes to the same outcome without writing, and its
    // writing step then gives the very files the whole build wrote.
    Build m;
    m.identity = b.identity;
    m.paths = b.paths;
    m.status.position = kUntouched;
    std::optional<std::string> line;
    if (c.line) line = crlf(*c.line);
    const MemoryBuildEnd end = build_in_memory(m, SourcePair{line, crlf(c.service)}, 1);
    EXPECT_FALSE(end.integrity_failure);
    EXPECT_EQ(m.status.code, c.code);
    EXPECT_EQ(m.status.position, c.position);
    EXPECT_FALSE(end.left.line_description);
    EXPECT_EQ(end.left.service_description.has_value(), c.service_left);
    EXPECT_FALSE(end.service_read && end.left.service_description);
    MemoryFileSystem written;
    if (m.has_track) write_compiled_files(m, written);
    for (const std::string* compiled :
         {&b.paths.geometry_file, &b.paths.slot_file, &b.paths.track_file}) {
      EXPECT_EQ(written.files().count(*compiled), fs.files().count(*compiled)) << *compiled;
      if (fs.files().count(*compiled) != 0) {
        EXPECT_EQ(written.files()[*compiled], fs.files()[*compiled]);
      }
    }
  }
}

// A signal, slowdown or code line is judged by the cell its position gives,
// not by the position itself: a small negative position whose cell exists is
// placed like any other, and only a cell outside the track array fails the
// reading (code 25), keeping what was written before it.
// cell, oggetto, dato1
using Object = std::tuple<int, int, int>;

struct PlacedCase {
  const char* what;
  std::string entry;
  int32_t code;
  int32_t position;
  std::vector<Object> first_cells;  // objects in cells 0 to 9 after the build
  bool service_left;
};

std::vector<PlacedCase> placed_cases() {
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

TEST(BuildCodes, NegativePositionsAreJudgedByTheCellTheyGive) {
  for (const PlacedCase& c : placed_cases()) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem fs;
    Build b;
    std::ostringstream err;
    build_small(b, fs, kPlainLine, service_with("velocita, 0, 90\n" + c.entry), err);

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

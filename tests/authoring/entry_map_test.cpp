// The entry map reads entries as the field stream does (a line end is a
// comma, a quoted text may run over line ends) and knows which of them the
// readers reached before a rejection.
#include "authoring/entry_map.h"

#include <gtest/gtest.h>

#include <sstream>

#include "finish/build.h"
#include "platform/memory_file_system.h"
#include "scenario_check.h"

namespace brevanto {
namespace {

using testing::edited;
using testing::kSoundLine;
using testing::kSoundService;

// LintInput gets pointers to `line` and `service`, so both must stay alive while map_entries runs;
// the files are named "line" and "service".
EntryMap map_of(const std::string& line, const std::string& service) {
  return map_entries(LintInput{"line", "service", &line, &service, true});
}

// Keeps only entries whose role is kEntry. The pointers address elements of map.entries and are
// valid only while that map lives unchanged.
std::vector<const MappedEntry*> entries(const EntryMap& map) {
  std::vector<const MappedEntry*> out;
  for (const MappedEntry& e : map.entries) {
    if (e.role == FieldRole::kEntry) out.push_back(&e);
  }
  return out;
}

TEST(EntryMapTest, ValuesOnLaterLinesAndAcrossLineEndsHaveTheirRanges) {
  const std::string line =
      edited(kSoundLine, "cartello_indicatore, 425, (A)", "cartello_indicatore\r\n425, \"A\r\nB\"");
  const std::string service = edited(kSoundService, "7,1,0, INIZIO", "7,1,0\r\nINIZIO");
  const EntryMap map = map_of(line, service);
  const std::vector<const MappedEntry*> found = entries(map);
  // Seven entries, line description first: lunghezza percorso, curvas5, cartello_indicatore, then
  // velocita, aderenza, stazione, segnale. Hence the board is [2] and the station [5].
  ASSERT_EQ(found.size(), 7u);
  const MappedEntry& board = *found[2];
  EXPECT_EQ(board.catalogued->keyword, "cartello_indicatore");
  EXPECT_EQ(board.values[0].range.line, 7);
  EXPECT_EQ(board.values[1].text, "A\r\nB");
  const TextRange text = board.values[1].range;
  EXPECT_EQ((std::vector<int32_t>{text.line, text.column, text.end_line, text.end_column}),
            (std::vector<int32_t>{7, 6, 8, 3}));
  const MappedEntry& station = *found[5];
  EXPECT_EQ(station.catalogued->keyword, "stazione");
  ASSERT_EQ(station.values.size(), 17u);
  EXPECT_EQ(station.values[16].text, "INIZIO");
  EXPECT_EQ(entry_range(station).end_line, 5);
  EXPECT_EQ(section_at(map, Source::kLineDescription, 1, 1), Section::kGeneral);
  EXPECT_EQ(section_at(map, Source::kLineDescription, 4, 3), Section::kBody);
  EXPECT_EQ(field_at(map, Source::kServiceDescription, 5, 3)->field, 17u);
}

// Builds the two texts through memorizza_percorso in an in-memory file system with identity P/P1,
// discarding console output. The returned Build's status is what mark_reached reads.
Build built(const std::string& line, const std::string& service) {
  Build b;
  b.identity = {"P", "P1"};
  b.paths = scenario_paths("s", b.identity);
  MemoryFileSystem fs;
  fs.files()[b.paths.line_description] = line;
  fs.files()[b.paths.service_description] = service;
  std::ostringstream out, err;
  Console console{out, err};
  memorizza_percorso(b, fs, console, 1);
  return b;
}

TEST(EntryMapTest, WhatFollowsARejectionIsNotReached) {
  struct Case {
    const char* what;
    std::string line, service;
    std::string reached;  // one letter an entry: y reached, n not
  };
  // Adds a second signal at the same 1400 m, then a velocita entry. That makes nine entries, and
  // the rejection of the second signal must leave only velocita unreached ("yyyyyyyyn").
  const std::string two_signals =
      edited(kSoundService, "segnale, 1400, 2,4,1,1,0, 2,2,1,1, 255",
             "segnale, 1400, 2,4,1,1,0, 2,2,1,1, 255\r\n"
             "segnale, 1400, 2,4,1,1,0, 2,2,1,1, 255\r\nvelocita, 2000, 60");
  // In the board case, the board at 99000 m is itself reached, the pendenza after it is not, and
  // all four service entries are ("yyynyyyy"). With length -5, only "lunghezza percorso" is
  // reached.
  const Case cases[] = {
      {"accepted", kSoundLine, kSoundService, "yyyyyyy"},
      {"a signal on an occupied cell", kSoundLine, two_signals, "yyyyyyyyn"},
      {"a board beyond the track: the service is still read",
       edited(kSoundLine, "cartello_indicatore, 425, (A)",
              "cartello_indicatore, 99000, (A)\r\npendenza, 100, 2"),
       kSoundService, "yyynyyyy"},
      {"a line length out of range: the service is never read",
       edited(kSoundLine, "lunghezza percorso, 3000", "lunghezza percorso, -5"), kSoundService,
       "ynnnnnn"},
  };
  for (const Case& c : cases) {
    EntryMap map = map_of(c.line, c.service);
    // `built` runs on the same texts as the map, so the status describes the entries the map
    // holds.
    mark_reached(map, built(c.line, c.service).status);
    std::string reached;
    for (const MappedEntry* e : entries(map)) reached += e->reached ? 'y' : 'n';
    EXPECT_EQ(reached, c.reached) << c.what;
  }
}

}  // namespace
}  // namespace brevanto

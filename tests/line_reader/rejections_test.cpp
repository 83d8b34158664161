// Every rejection of the line description: its code, its position, the line
// it points at and which text sources stay on disk.
#include <gtest/gtest.h>

#include <string>

#include "line_fixture.h"
#include "line_reader/geometry.h"

namespace brevanto::testing {
namespace {

// Joins `times` copies of `line`; it builds the 161 gradient lines below.
std::string repeated(std::string_view line, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += line;
  return out;
}

// A rejection that sets no position must leave this value as it was.
constexpr int32_t kUnchanged = 777;  // a position left from an earlier build

struct Rejection {
  const char* what;
  std::string text;
  int32_t code;
  int32_t position;
  int32_t line;       // of the rejected entry's keyword field
  bool service_next;  // the service description is to be read
};

TEST(LineRejections, CodesPositionsAndFilesLeft) {
  // N = 19000/50 + 140 = 520, the same relation that gives 160 for 1000 m and 20140 for 1000000 m
  // in these tests.
  const std::string body = general(19000);  // keyword fields from line 4 on
  // Codes 1 to 5 and 102 stop inside the general section. Code 15 marks a position past the track
  // and still sends the reading on to the service description; 6, 21 and 103 do not.
  const Rejection cases[] = {
      {"no [generale]", "lunghezza percorso, 1000\n[curve]\n", 102, kUnchanged, 0, false},
      {"[generale] as the last field", "intro\n[generale]\n", 102, kUnchanged, 0, false},
      {"only blanks", "  ", 102, kUnchanged, 0, false},
      {"length above 1000000", "[generale]\nlunghezza percorso, 1000001\n", 1, kUnchanged, 2,
       false},
      {"negative length", "[generale]\n\nLUNGHEZZA PERCORSO, -1\n", 1, kUnchanged, 3, false},
      {"repetition start", "[generale]\nripetizione segnali 4, 25, 100\n", 3, kUnchanged, 2, false},
      {"repetition start -25", "[generale]\nripetizione segnali 4, -25, 100\n", 3, kUnchanged, 2,
       false},
      {"repetition end", "[generale]\nripetizione segnali 4, -50, 75\n", 4, kUnchanged, 2, false},
      {"repetition system", "[generale]\nripetizione segnali, 50, 0\n", 5, kUnchanged, 2, false},
      {"curve class digit", body + "curvas7, 100, 10\n[fine]\n", 103, kUnchanged, 4, false},
      {"speed board on a board",
       body + "cartello_indicatore, 425, A\nindicatori_vmax, 475\n" +
           "90,90,90,0,0,0,0,0\n[fine]\n",
       21, 475, 5, false},
      {"board on a board",
       body + "cartello_indicatore, 425, A\ncartello_indicatore, 475, B\n[fine]\n", 6, 475, 5,
       false},
      {"board on a speed board",
       body + "indicatori_vmax, 400, 90,90,90,0,0,0,0,0\ncartello_indicatore, 400, A\n[fine]\n", 6,
       400, 5, false},
      {"gradient out of range", body + "pendenza, 25901, 3\npendenza, 0, 1\n[fine]\n", 15, 25901, 4,
       true},
      {"curve out of range", body + "\ncurvad1, 30000, 5\n[fine]\n", 15, 30000, 5, true},
      {"tunnel out of range", body + "montagna, 26000, 26100, 1\n[fine]\n", 15, 26000, 4, true},
      {"speed board out of range", body + "indicatori_vmax, 99999, 1,1,1,1,1,1,1,1\n[fine]\n", 15,
       99999, 4, true},
      {"board out of range", body + "cartello_indicatore, 25950, A\n[fine]\n", 15, 25950, 4, true},
  };
  // Each case gets a fresh fixture. In every case the line description is deleted and the service
  // description stays.
  for (const Rejection& c : cases) {
    LineFixture f;
    f.b.status.position = kUnchanged;
    f.read(c.text);
    EXPECT_EQ(f.b.status.code, c.code) << c.what;
    EXPECT_EQ(f.b.status.position, c.position) << c.what;
    EXPECT_EQ(f.b.status.source, Source::kLineDescription) << c.what;
    EXPECT_EQ(f.b.status.line, c.line) << c.what;
    EXPECT_EQ(f.service_next, c.service_next) << c.what;
    EXPECT_FALSE(f.line_left()) << c.what;
    EXPECT_TRUE(f.service_left()) << c.what;
  }
}

TEST(LineRejections, MissingFileDeletesNothing) {
  LineFixture f;
  f.b.status.position = kUnchanged;
  // With no line description, code 101 comes back before any file is removed or any track is made.
  EXPECT_FALSE(read_line_description(f.b, f.fs));
  EXPECT_EQ(f.b.status.code, 101);
  EXPECT_EQ(f.b.status.position, kUnchanged);
  EXPECT_TRUE(f.service_left());
  EXPECT_FALSE(f.b.has_track);
  EXPECT_EQ(f.slot(kSlotScenery).testo, "Brevanto");  // the identity is copied first
}

TEST(LineRejections, RangeTestBoundary) {
  // N = 520: a position passes while (q + 100) / 50 does not exceed 520.
  LineFixture pass;
  // (25900 + 100) / 50 = 520, which passes, and the board lands in cell 25900/50 + 1 = 519.
  pass.read(general(19000) + "cartello_indicatore, 25900, A\n[fine]\n");
  EXPECT_EQ(pass.b.status.code, 0);
  EXPECT_EQ(pass.cell(519).oggetto, kIndicationBoard);

  LineFixture fail;
  fail.read(general(19000) + "pendenza, 1000, 4\ncartello_indicatore, 25901, A\n" +
            "montagna, 0, 1000, 1\n[fine]\n");
  // (25901 + 100) / 50 = 520.02, which exceeds 520, so the reading gives kOutOfRange with that
  // position. The gradient before the board is applied and the tunnel after it is never read.
  EXPECT_EQ(fail.b.status.code, kOutOfRange);
  EXPECT_EQ(fail.b.status.position, 25901);
  EXPECT_TRUE(fail.service_next);
  // The body stops at the rejected entry; the line is still finished.
  EXPECT_EQ(fail.cell(0).montagna, 0);
  // A gradient is stored as 100 plus its value. Cells before 1000/50 = 20 keep 100, and 104 fills
  // up to cell 517, which is N - 3.
  EXPECT_EQ(fail.cell(19).pendenza, 100);
  EXPECT_EQ(fail.cell(517).pendenza, 104);
  EXPECT_EQ(fail.cell(518).pendenza, 0);
  EXPECT_EQ(fail.b.grid.next, 25999);
}

TEST(LineRejections, LengthLimitAccepted) {
  // With geometry flag 0, the largest length allowed gives N = 1000000/50 + 140 = 20140.
  LineFixture f(0);
  f.read("[generale]\nlunghezza percorso, 1000000\n");
  EXPECT_EQ(f.b.status.code, 0);
  EXPECT_EQ(f.b.N, 20140);
}

TEST(LineRejections, MetreCounterLimit) {
  LineFixture f;
  // A curve from 999990 m that runs 100 m would pass metre 1000000. This gives code 103, not 15,
  // and the service description is not read next.
  f.read(general(1000000) + "curvad1, 999990, 100\n[fine]\n");
  EXPECT_EQ(f.b.status.code, 103);
  EXPECT_FALSE(f.service_next);
  EXPECT_EQ(f.b.grid.next, 1000001);  // metres up to 1000000 were computed
  EXPECT_FALSE(f.line_left());
}

// Run-time failures of the reading leave the files to the routine's handler;
// what was written before the failure stays.
TEST(LineRejections, RunTimeFailures) {
  const std::string body = general(1000);  // N = 160, T = 8000
  // The line is the one being read when the failure hits. For 161 gradient lines at 100 it is 3 +
  // 161 = 164, the last one. For a missing length keyword it is the line that closes the general
  // section.
  const struct {
    const char* what;
    std::string text;
    int32_t line;
  } cases[] = {
      {"empty file", "", 0},
      {"value past the end", body + "pendenza, 5", 4},
      {"comments to the end of the general section", "[generale]\n-a\n-b\n", 3},
      {"number too wide", body + "montagna, 0, 99999999999, 1\n[fine]\n", 4},
      {"no length keyword", "[generale]\nsfondo uno, 1\n[curve]\npendenza, 0, 0\n[fine]\n", 3},
      {"no length keyword, no body", "[generale]\n[fine]\n", 2},
      {"tunnel past the last cell", body + "montagna, 7000, 9000, 1\n[fine]\n", 4},
      {"tunnel before cell 0", body + "montagna, -100, 100, 1\n[fine]\n", 4},
      {"curve past the last metre", body + "curvad1, 7000, 1001\n[fine]\n", 4},
      {"gradient fill past the last cell", body + repeated("pendenza, 100, 1\n", 161) + "[fine]\n",
       164},
      {"board text over 65535 bytes",
       body + "cartello_indicatore, 100, " + std::string(65536, 'x') + "\n[fine]\n", 4},
      {"speed board beyond 16 bits", body + "indicatori_vmax, 100, 1639,0,0,0,4,0,0,0\n[fine]\n",
       4},
      {"reference point beyond 32 bits",
       "[generale]\nprogressiva tre, 0, 2147483600, 1\nlunghezza percorso, 1000\n[x]\n[fine]\n", 4},
  };
  for (const auto& c : cases) {
    LineFixture f;
    // The file is set by hand because read() would assign the result of the throwing call.
    f.fs.files()[f.b.paths.line_description] = crlf(c.text);
    // Each failure escapes as ReadFailure, with the reading's source and line left where the
    // failure hit.
    EXPECT_THROW(read_line_description(f.b, f.fs), ReadFailure) << c.what;
    // Where the routine's handler will point the failure.
    EXPECT_EQ(f.b.reading.source, Source::kLineDescription) << c.what;
    EXPECT_EQ(f.b.reading.line, c.line) << c.what;
    // The service description stays on disk in every case.
    EXPECT_TRUE(f.service_left()) << c.what;
  }
}

TEST(LineRejections, WhatWasWrittenBeforeAFailureStays) {
  LineFixture tunnel;
  tunnel.fs.files()[tunnel.b.paths.line_description] =
      crlf(general(1000) + "montagna, 7000, 9000, 2\n[fine]\n");
  EXPECT_THROW(read_line_description(tunnel.b, tunnel.fs), ReadFailure);
  EXPECT_EQ(tunnel.cell(160).montagna, 2);  // cells up to N are marked

  LineFixture curve;
  curve.fs.files()[curve.b.paths.line_description] =
      crlf(general(1000) + "curvad1, 7000, 1001\n[fine]\n");
  EXPECT_THROW(read_line_description(curve.b, curve.fs), ReadFailure);
  EXPECT_EQ(curve.b.grid.next, 8001);  // metres up to T = 8000 were computed
  // Metre 8000 holds a computed x, so the grid was filled before the curve failed.
  EXPECT_NE(grid_columns(curve.b.grid).x[8000], 0.0);
}

}  // namespace
}  // namespace brevanto::testing

// Station slots, their extents and marks, and every station rejection.
#include <gtest/gtest.h>

#include "service_fixture.h"

namespace brevanto::testing {
namespace {

using StationTest = ServiceReaderTest;

// A station line with the given position, type and length; the other values 0,
// time 07:00:00.
std::string station(int32_t p, int32_t tipo, int32_t length, const char* name = "S") {
  // After the length come ten zeros, then hours 7 with minutes and seconds 0, then the name. The
  // name is therefore the line's last field.
  return "stazione, " + std::to_string(p) + ", " + std::to_string(tipo) + ", " +
         std::to_string(length) + ", 0,0,0, 0,0,0, 0,0,0, 0, 7,0,0, " + name + "\n";
}

// Cells whose object layer differs from a blank cell, with their preavviso.
std::vector<std::pair<int, int>> marked_cells(const Build& b) {
  // A stop marker is reported as 1000 plus its dato1, which holds the station's slot number in
  // these tests (1002 for slot 2). Any other marked cell is reported by its preavviso, so the two
  // kinds cannot be confused.
  std::vector<std::pair<int, int>> out;
  for (int i = 0; i <= b.N; ++i) {
    const TrackCell& c = b.track[static_cast<size_t>(i)];
    if (c.oggetto != 0 || c.preavviso != 0 || c.dato1 != 0) {
      out.emplace_back(i, c.oggetto == kStationStop ? 1000 + c.dato1 : c.preavviso);
    }
  }
  return out;
}

// The ten values after the length go to opzione, segno4, segno3, intero1, intero2, segno1,
// intero3, intero4, intero5 and segno2. The time becomes seconds: 8 * 3600 + 30 * 60 + 15 = 30615.
// The station at 0 m takes slot 1, so this line fills slot 2.
TEST_F(StationTest, EveryValueLandsInItsSlotField) {
  read("[generale]\n" + station(0, 26, 300) +
       "stazione, 2000, 11, 600, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 8, 30, 15, Bivio Nord\n[fine]\n");
  const ScenarioSlot& s = slot(2);
  EXPECT_EQ(s.valore3, 2000);
  EXPECT_EQ(s.tipo, 11);
  EXPECT_EQ(s.opzione, 1);
  EXPECT_EQ(s.segno4, 2);  // kept: length 600 and not the first station
  EXPECT_EQ(s.segno3, 3);
  EXPECT_EQ((std::array{s.intero1, s.intero2, s.intero3, s.intero4, s.intero5}),
            (std::array<int16_t, 5>{4, 5, 7, 8, 9}));
  EXPECT_EQ(s.segno1, 6);
  EXPECT_EQ(s.segno2, 10);
  EXPECT_EQ(s.valore4, 8 * 3600 + 30 * 60 + 15);
  EXPECT_EQ(s.testo, "Bivio Nord");
  // Length 600 around 2000 m spans 1700 to 2300. The sixth value's 50 m extends the end to 2350.
  EXPECT_EQ(s.valore1, 1700);
  EXPECT_EQ(s.valore2, 2350);  // value 6 lengthens the extent by 50 m
  EXPECT_EQ(b.status.code, 0);
}

TEST_F(StationTest, FirstStationAndShortStationsClearTheirBytesAfterTheExtent) {
  // Both stations carry 7 and 1 as their second and third values. Slot 1 loses both for being
  // first. Slot 2 keeps segno3 but loses segno4, because 500 is below 600.
  read(
      "[generale]\nstazione, 0, 26, 500, 0, 7, 1, 0,0,0, 0,0,0, 0, 7,0,0, A\n"
      "stazione, 1000, 26, 500, 0, 7, 1, 0,0,0, 0,0,0, 0, 7,0,0, B\n[fine]\n");
  EXPECT_EQ(slot(1).valore2, 300);
  EXPECT_EQ(slot(1).segno3, 0);
  EXPECT_EQ(slot(1).segno4, 0);
  EXPECT_EQ(slot(2).valore2, 1300);
  EXPECT_EQ(slot(2).segno3, 1);
  EXPECT_EQ(slot(2).segno4, 0);  // length below 600
}

struct ExtentCase {
  int32_t p, tipo, length;
  int32_t start, end;
  std::vector<std::pair<int, int>> cells;  // (cell, preavviso), or 1000 + k for the stop marker
};

class StationExtentTest : public ServiceReaderTest,
                          public ::testing::WithParamInterface<ExtentCase> {};

TEST_P(StationExtentTest, ExtentAndMarksFollowTheType) {
  const ExtentCase& c = GetParam();
  // A station far back at -5000 m fills slot 1, so the case's station sits in slot 2 and is not
  // the first.
  read("[generale]\n" + station(-5000, 26, 0) + station(c.p, c.tipo, c.length) + "[fine]\n");
  EXPECT_EQ(b.status.code, 0);
  EXPECT_EQ(slot(2).valore1, c.start);
  EXPECT_EQ(slot(2).valore2, c.end);
  EXPECT_EQ(marked_cells(b), c.cells);
}

// Types 7, 8, 11, 23 and 24 get approach marks, counting down to 81 in the cells just before the
// stop marker. Types 4, 5 and 6 get only the marker. Types 25 and 26 get neither.
INSTANTIATE_TEST_SUITE_P(
    Types, StationExtentTest,
    ::testing::Values(
        ExtentCase{10250,
                   11,
                   500,
                   10000,
                   10500,
                   {{205, 84}, {206, 83}, {207, 82}, {208, 81}, {209, 1002}}},
        ExtentCase{2000, 7, 200, 1800, 2200, {{39, 84}, {40, 83}, {41, 82}, {42, 81}, {43, 1002}}},
        ExtentCase{2000, 8, 200, 1800, 2200, {{39, 84}, {40, 83}, {41, 82}, {42, 81}, {43, 1002}}},
        ExtentCase{2000, 5, 200, 1800, 2150, {{42, 1002}}},
        ExtentCase{2000, 6, 200, 1800, 2150, {{42, 1002}}},
        ExtentCase{2000, 24, 400, 1800, 2200, {{39, 84}, {40, 83}, {41, 82}, {42, 81}, {43, 1002}}},
        ExtentCase{2000, 25, 400, 1800, 2200, {}}, ExtentCase{2000, 26, 300, 1850, 2150, {}},
        // Approach marks only above cell 1.
        ExtentCase{0, 23, 500, -250, 250, {{2, 82}, {3, 81}, {4, 1002}}},
        ExtentCase{-100, 4, 500, -350, 150, {{2, 1002}}}));

TEST_F(StationTest, AStopMarkerReplacesWhateverStoodInItsCell) {
  // The signal at 1950 m takes cell 40, the station's stop marker too.
  read("[generale]\nsegnale, 1950, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\n" + station(1850, 7, 200) +
       "segnale, 1950, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\n[fine]\n");
  // dato1 is the slot of the only station, 1.
  EXPECT_EQ(cell(40).oggetto, kStationStop);
  EXPECT_EQ(cell(40).dato1, 1);
  EXPECT_EQ(cell(40).dato2, 11);  // the signal's other fields stay
  EXPECT_EQ(b.status.code, 16);   // the next signal finds the marker there
  EXPECT_EQ(b.status.position, 1950);
}

struct RejectionCase {
  std::string entries;
  int32_t code;
  int32_t position;  // -1: the code records none
  int32_t line;
};

class StationRejectionTest : public ServiceReaderTest,
                             public ::testing::WithParamInterface<RejectionCase> {};

TEST_P(StationRejectionTest, RejectsAtOnce) {
  const RejectionCase& c = GetParam();
  // Preset to -1 so a code that records no position can be told apart from one that records 0.
  b.status.position = -1;
  read("[generale]\n" + c.entries + "sabbia, 5\n[fine]\n");
  EXPECT_EQ(b.status.code, c.code);
  EXPECT_EQ(b.status.position, c.position);
  EXPECT_EQ(b.status.line, c.line);
  EXPECT_EQ(slot(kSlotCabClock).intero1, 0);
  EXPECT_EQ(cell(0).velocita, kUnwritten);  // no end-of-file steps
  EXPECT_FALSE(service_exists());
}

INSTANTIATE_TEST_SUITE_P(
    Codes, StationRejectionTest,
    ::testing::Values(RejectionCase{station(1025, 26, 300), 8, 1025, 2},
                      RejectionCase{station(1000, 26, 250), 9, 1000, 2},
                      RejectionCase{station(0, 23, 100), 24, -1, 2},
                      RejectionCase{station(1000, 26, 300) + station(1300, 26, 300), 22, 1300, 3},
                      RejectionCase{station(-1000, 23, 100), 24, -1, 2}));

TEST_F(StationTest, RejectionsLeaveWhatWasAlreadyWritten) {
  // The code-8 line had already stored its position but not its type.
  read("[generale]\n" + station(1025, 26, 300) + "[fine]\n");
  EXPECT_EQ(slot(1).valore3, 1025);
  EXPECT_EQ(slot(1).tipo, 0);

  // The code-24 line had already stored its type but not its name.
  read("[generale]\n" + station(1000, 23, 250) + "[fine]\n");
  EXPECT_EQ(slot(1).tipo, 23);
  EXPECT_EQ(slot(1).testo, "");
}

TEST_F(StationTest, Spacing350MetresIsEnough) {
  // Type-26 stations of length 300 span 150 m on each side. The one at 1000 m ends at 1150, and
  // the one at 1650 m starts at 1500, exactly 350 m later.
  read("[generale]\n" + station(1000, 26, 300) + station(1650, 26, 300) + "[fine]\n");
  EXPECT_EQ(b.status.code, 0);
  EXPECT_EQ(slot(2).valore1 - slot(1).valore2, 350);
}

TEST_F(StationTest, StationsStopTwoSlotsBelowTheNextBoardSlot) {
  resize_track(1000);
  b.reading.next_board_slot = 75;  // five indication boards in slots 80 to 76
  std::string text = "[generale]\n";
  for (int k = 1; k <= 74; ++k) text += station(650 * k, 26, 300);
  read(text + "[fine]\n");
  EXPECT_EQ(b.status.code, 10);
  EXPECT_EQ(b.status.line, 75);
  EXPECT_EQ(slot(74).valore3, 650 * 74);
  EXPECT_EQ(slot(73).valore3, 650 * 73);
}

TEST_F(StationTest, ValuesOutsideTheirFieldsAreReadFailures) {
  const std::string cases[] = {
      // stop marker and approach marks beyond cell N = 520
      station(1000, 7, 30000),
      // extent start 1000 + 2147483600 beyond 32 bits
      station(1000, 7, -2147483600),
      // scheduled time beyond 32 bits
      "stazione, 1000, 26, 300, 0,0,0, 0,0,0, 0,0,0, 0, 1000000,0,0, S\n",
      // 8-bit value
      "stazione, 1000, 26, 300, 256,0,0, 0,0,0, 0,0,0, 0, 7,0,0, S\n",
      // a name longer than its 16-bit byte count allows
      station(1000, 26, 300, std::string(65536, 'a').c_str()),
  };
  for (const std::string& entry : cases) {
    put_service("[generale]\n" + entry + "[fine]\n");
    EXPECT_THROW(read_service_description(b, fs), ReadFailure) << entry.substr(0, 60);
  }
  // 65535 bytes, the most a 16-bit count can hold, is still accepted.
  read("[generale]\n" + station(1000, 26, 300, std::string(65535, 'a').c_str()) + "[fine]\n");
  EXPECT_EQ(slot(1).testo.size(), 65535u);
}

}  // namespace
}  // namespace brevanto::testing

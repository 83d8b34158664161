// The speed-limit and adhesion profile, the position limit of every kind of
// line, the end-of-file steps and the kilometre reference check.
#include <gtest/gtest.h>

#include "service_fixture.h"

namespace brevanto::testing {
namespace {

// Every profile byte starts as kUnwritten, so a run check can tell the cells a line wrote from the
// cells nothing reached. The speed byte is the limit over five: 90 becomes 18, 30 becomes 6 and 60
// becomes 12.
class ProfileTest : public ServiceReaderTest {
 protected:
  // The first cell from `from` on whose byte differs from `value`, or `to` + 1.
  int64_t run_end(uint8_t TrackCell::*field, int64_t from, int64_t to, uint8_t value) {
    int64_t i = from;
    while (i <= to && cell(i).*field == value) ++i;
    return i;
  }
  // Passes only when every cell from `from` to `to` holds `value`. Cells past `to` are not looked
  // at, so each stretch needs its own call.
  void expect_run(uint8_t TrackCell::*field, int64_t from, int64_t to, uint8_t value) {
    EXPECT_EQ(run_end(field, from, to, value), to + 1)
        << "cells " << from << " to " << to << " should hold " << int{value};
  }
  static constexpr auto kSpeed = &TrackCell::velocita;
  static constexpr auto kAdhesion = &TrackCell::aderenza;
};

// Cells are 50 m each: adhesion at 1000 m is cell 20, and speed at 9500 m and 10500 m is cells 190
// and 210. The last value runs to N - 3 = 517, and cells 518 to 520 stay unwritten.
TEST_F(ProfileTest, EachLineClosesTheStretchBeforeItAndTheEndFillsToNMinus3) {
  read(
      "[generale]\naderenza, 0, 100\naderenza, 1000, 80\nvelocita, 0, 90\n"
      "velocita, 9500, 30\nvelocita, 10500, 90\n[fine]\n");
  expect_run(kSpeed, 0, 189, 18);
  expect_run(kSpeed, 190, 209, 6);
  expect_run(kSpeed, 210, 517, 18);
  expect_run(kSpeed, 518, 520, kUnwritten);
  expect_run(kAdhesion, 0, 19, 100);
  expect_run(kAdhesion, 20, 517, 80);
  expect_run(kAdhesion, 518, 520, kUnwritten);
  // An accepted read leaves no service description behind.
  EXPECT_FALSE(service_exists());
}

TEST_F(ProfileTest, ALineOffTheFiftyMetreGridEndsTheStretchAtItsRoundedCell) {
  // 9525 m is cell 190.5 and 9575 m is cell 191.5. The expected first cells, 190 and 192, send
  // each half to its even neighbour.
  for (auto [position, first_new] : {std::pair{9525, 190}, {9575, 192}}) {
    // The track is reset each round, so the second read starts from unwritten bytes again.
    resize_track(520);
    read("[generale]\nvelocita, 0, 90\nvelocita, " + std::to_string(position) + ", 30\n[fine]\n");
    EXPECT_EQ(run_end(kSpeed, 0, 520, 18), first_new) << position;
    expect_run(kSpeed, first_new, 517, 6);
  }
}

TEST_F(ProfileTest, ValuesInForceStartAtZeroAndAnEarlierPositionWritesNoCell) {
  read(
      "[generale]\nvelocita, 1000, 90\nvelocita, 2000, 50\nvelocita, 1500, 60\n"
      "aderenza, -500, 7\n[fine]\n");
  // No speed line comes before 1000 m, so cells 0 to 19 keep the start value 0.
  expect_run(kSpeed, 0, 19, 0);
  expect_run(kSpeed, 20, 39, 18);
  expect_run(kSpeed, 40, 517, 12);  // the value of the line at 1500 m runs on from cell 40
  // Adhesion at -500 m maps below cell 0 and writes nothing itself, yet its 7 fills cells 0 to
  // 517.
  expect_run(kAdhesion, 0, 517, 7);
}

TEST_F(ProfileTest, AdhesionKeepsItsLowByte) {
  // Only the low byte is kept: 300 gives 44 and -1 gives 255. The position 100 m is cell 2.
  read("[generale]\naderenza, 0, 300\naderenza, 100, -1\n[fine]\n");
  EXPECT_EQ(cell(0).aderenza, 44);
  EXPECT_EQ(cell(1).aderenza, 44);
  expect_run(kAdhesion, 2, 517, 255);
}

TEST_F(ProfileTest, ALineReachingCellNMinus2IsTheLastAccepted) {
  // 50 x 520 - 100 = 25900 m: cell 518, beyond N - 3, which the end still writes.
  read("[generale]\nvelocita, 0, 90\nvelocita, 25900, 30\n[fine]\n");
  expect_run(kSpeed, 0, 517, 18);
  EXPECT_EQ(cell(518).velocita, 6);
  expect_run(kSpeed, 519, 520, kUnwritten);
  EXPECT_EQ(b.status.code, 0);
}

// With no lines at all, the end fill writes the start values of 0 over cells 0 to 517, and neither
// settings slot is touched.
TEST_F(ProfileTest, OnlyGeneraleAndFineFillTheProfileFromTheStartValues) {
  read("[generale]\n[fine]\n");
  expect_run(kSpeed, 0, 517, 0);
  expect_run(kAdhesion, 0, 517, 0);
  expect_run(kSpeed, 518, 520, kUnwritten);
  EXPECT_EQ(slot(kSlotSizes), ScenarioSlot{});
  EXPECT_EQ(slot(kSlotCabClock), ScenarioSlot{});
}

// A value of 1280 / 5 = 256 fails only when the line at 100 m closes its stretch. By then sabbia 4
// has been stored, and sabbia 5 is never read.
TEST_F(ProfileTest, ASpeedLimitThatDoesNotFitAByteFailsWhenItsStretchIsFilled) {
  read("[generale]\nvelocita, 0, 1275\n[fine]\n");  // 255, the largest that fits
  EXPECT_EQ(cell(517).velocita, 255);
  put_service("[generale]\nvelocita, 0, 1280\nsabbia, 4\nvelocita, 100, 90\nsabbia, 5\n[fine]\n");
  EXPECT_THROW(read_service_description(b, fs), ReadFailure);
  EXPECT_EQ(slot(kSlotCabClock).intero1, 4);
  put_service("[generale]\nvelocita, 0, -3\n[fine]\n");  // rnd(-0.6) = -1
  EXPECT_THROW(read_service_description(b, fs), ReadFailure);
}

// Every kind of line is accepted up to its limit and rejected one metre
// beyond it with code 15, which still runs the end-of-file steps.
struct LimitCase {
  const char* entry;  // "%d" stands for the position
  int32_t last_accepted;
};

// Each case reads its entry at the limit, then reads it again one metre beyond on a fresh track
// and slot table. The entry is the fourth line of the text, after [generale] and the two start
// lines.
class PositionLimitTest : public ProfileTest, public ::testing::WithParamInterface<LimitCase> {
 protected:
  std::string with_position(int32_t p) {
    std::string entry = GetParam().entry;
    entry.replace(entry.find("%d"), 2, std::to_string(p));
    // The sabbia line after the entry shows whether reading went on past it.
    return "[generale]\nvelocita, 0, 90\naderenza, 0, 100\n" + entry + "\nsabbia, 5\n[fine]\n";
  }
};

TEST_P(PositionLimitTest, OneMetreBeyondTheLimitIsCode15WithEndOfFileSteps) {
  read(with_position(GetParam().last_accepted));
  EXPECT_EQ(b.status.code, 0);
  EXPECT_EQ(slot(kSlotCabClock).intero1, 5);

  // The reset makes the profile and slots checked below come from the rejected read alone.
  resize_track(520);
  b.slots = SlotTable{};
  const int32_t beyond = GetParam().last_accepted + 1;
  read(with_position(beyond));
  EXPECT_EQ(b.status.code, 15);
  EXPECT_EQ(b.status.position, beyond);
  EXPECT_EQ(b.status.source, Source::kServiceDescription);
  EXPECT_EQ(b.status.line, 4);
  EXPECT_EQ(slot(kSlotCabClock).intero1, 0);  // nothing after the rejected line is read
  EXPECT_FALSE(service_exists());
  // The end-of-file steps still fill the start values up to N - 3 and delete the file.
  expect_run(kSpeed, 0, 517, 18);
  expect_run(kAdhesion, 0, 517, 100);
}

// Every kind stops at 25900 m, which is cell 518. A station stops 700 m sooner, at 25200 m.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PositionLimitTest,
    ::testing::Values(LimitCase{"velocita, %d, 30", 25900}, LimitCase{"aderenza, %d, 50", 25900},
                      LimitCase{"segnale, %d, 1,1,1,1,0, 1,1,1,1, 0", 25900},
                      LimitCase{"rallentamento, %d, 30, 0, 0, 0, 0", 25900},
                      LimitCase{"abbattimento, %d, 180", 25900},
                      LimitCase{"stazione, %d, 26, 300, 0,0,0, 0,0,0, 0,0,0, 0, 7,0,0, Fine",
                                25200}));

// 25225 m is off the 50 m grid, yet the range rejection is reported, and the station's slot
// already holds the position.
TEST_F(ProfileTest, AStationOffTheGridBeyondTheTrackIsCode15NotCode8) {
  read("[generale]\nstazione, 25225, 26, 300, 0,0,0, 0,0,0, 0,0,0, 0, 7,0,0, Fine\n[fine]\n");
  EXPECT_EQ(b.status.code, 15);
  EXPECT_EQ(slot(1).valore3, 25225);
}

// Each of three values of each kilometre point is set to 25 m on its own, with slots and status
// reset every round. A bare [generale] [fine] leaves the check as the only thing that can reject.
TEST_F(ProfileTest, KilometreReferencePointsMustLieOnTheFiftyMetreGrid) {
  for (int field = 0; field < 3; ++field) {
    for (int point : {kSlotKmTre, kSlotKmDue, kSlotKmUno}) {
      b.slots = SlotTable{};
      b.status = BuildStatus{};
      int32_t ScenarioSlot::*fields[] = {&ScenarioSlot::valore1, &ScenarioSlot::valore2,
                                         &ScenarioSlot::valore3};
      slot(point).*fields[field] = 25;
      read("[generale]\n[fine]\n");
      // Only the first and second values are checked.
      EXPECT_EQ(b.status.code, field < 2 ? 2 : 0) << point << " " << field;
    }
  }
}

// -75 m is off the grid and 30000 m lies beyond the track. The range rejection comes first, then
// the check turns code 15 into code 2 but keeps the position.
TEST_F(ProfileTest, TheKilometreCheckReplacesACode15) {
  slot(kSlotKmUno).valore2 = -75;
  read("[generale]\nvelocita, 30000, 90\n[fine]\n");
  EXPECT_EQ(b.status.code, 2);
  EXPECT_EQ(b.status.position, 30000);                   // code 2 records no position of its own
  EXPECT_EQ(b.status.source, Source::kLineDescription);  // the points come from there
}

// A kilometre point is off the grid here too, yet code 8 from the off-grid station at 1025 m
// stands. No fill runs, so every cell up to 520 stays unwritten, and the file is still removed.
TEST_F(ProfileTest, ARejectionAtOnceSkipsTheEndOfFileSteps) {
  slot(kSlotKmUno).valore1 = 25;
  read("[generale]\nvelocita, 0, 90\nstazione, 1025, 26, 300\n[fine]\n");
  EXPECT_EQ(b.status.code, 8);
  expect_run(kSpeed, 0, 520, kUnwritten);
  EXPECT_FALSE(service_exists());
}

}  // namespace
}  // namespace brevanto::testing

/*
 * Exercises place_cab_codes on hand-built track arrays, where a failure records cell × 50 as its
 * position. The Track helper builds a Build with cells 0 to N, lays object kinds and their dato1
 * through chained put calls, runs the pass once, and reads back every code point with its value.
 * The tests cover code points before signals near a slowdown warning board, windows before a start
 * board, repeats every eight cells through a slow slowdown, a look-ahead for a signal past the end
 * board, the track's end, and the codes 11, 12 and 13 the pass records in b.status.
 */
#include "finish/cab_codes.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

namespace brevanto {
namespace {

// A track of cells 0 to n with objects placed by kind (and speed, for start boards).
struct Track {
  // The Build the pass reads and writes; tests also inspect b.status after run.
  Build b;
  // Sets has_track and sizes the array to N + 1 cells so that cells 0 to N exist. Track(40), for
  // example, gives 41 empty cells.
  explicit Track(int32_t n) {
    b.has_track = true;
    b.N = n;
    b.track.assign(static_cast<size_t>(n) + 1, TrackCell{});
  }
  // Overwrites both oggetto and dato1 of cell i, which must lie in 0 to N. It returns *this so
  // placements chain.
  Track& put(int32_t i, uint8_t kind, int16_t dato1 = 0) {
    b.track[static_cast<size_t>(i)].oggetto = kind;
    b.track[static_cast<size_t>(i)].dato1 = dato1;
    return *this;
  }
  // A slowdown: start board at `start` with its speed, end board at `end`.
  Track& slowdown(int32_t start, int16_t speed, int32_t end) {
    // The start board carries the slowdown's speed in dato1; the end board gets the same value.
    return put(start, kSlowdownStart, speed).put(end, kSlowdownEnd, speed);
  }
  // Cells holding code points, with their codes.
  std::map<int32_t, int16_t> codes() const {
    // Collects every kCodePoint cell with its dato1, including code points a test laid before run.
    // Expected maps therefore list pre-placed points as well.
    std::map<int32_t, int16_t> found;
    for (int32_t i = 0; i <= b.N; ++i) {
      const TrackCell& c = b.track[static_cast<size_t>(i)];
      if (c.oggetto == kCodePoint) found[i] = c.dato1;
    }
    return found;
  }
  Track& run() {
    place_cab_codes(b);
    return *this;
  }
};

// Expected code points all holding the value 180, which is what the pass writes in each case
// below.
std::map<int32_t, int16_t> at180(std::initializer_list<int32_t> cells) {
  std::map<int32_t, int16_t> m;
  for (int32_t c : cells) m[c] = 180;
  return m;
}

// With a warning board in cell 10 and a signal in 8, the pass prefers a free cell 7, then 6, and a
// tunnel mark counts as free. Only when neither is free does an existing code point there stay,
// lowered to 180 if higher: 270 and 300 become 180, while 75 is kept.
TEST(SignalsBeforeWarningBoard, CodePointInFrontOfEachSignal) {
  struct Case {
    const char* what;
    std::vector<std::pair<int32_t, std::pair<uint8_t, int16_t>>> objects;
    std::map<int32_t, int16_t> codes;
  };
  const std::vector<Case> cases = {
      {"both cells free: the nearer", {{8, {kSignal, 0}}}, at180({7})},
      {"nearer occupied", {{8, {kSignal, 0}}, {7, {kSpeedBoard, 0}}}, at180({6})},
      {"tunnel mark is free", {{8, {kSignal, 0}}, {7, {kTunnelMark, 0}}}, at180({7})},
      {"code point 270 capped",
       {{8, {kSignal, 0}}, {7, {kCodePoint, 270}}, {6, {kSpeedBoard, 0}}},
       {{7, 180}}},
      {"code point 75 kept",
       {{8, {kSignal, 0}}, {7, {kCodePoint, 75}}, {6, {kSpeedBoard, 0}}},
       {{7, 75}}},
      {"farther code point capped",
       {{8, {kSignal, 0}}, {7, {kSpeedBoard, 0}}, {6, {kCodePoint, 300}}},
       {{6, 180}}},
      {"a code point does not count as free",
       {{8, {kSignal, 0}}, {7, {kCodePoint, 270}}},
       {{6, 180}, {7, 270}}},
  };
  for (const Case& c : cases) {
    Track t(40);
    t.put(10, kSlowdownWarning);
    for (const auto& [cell, object] : c.objects) t.put(cell, object.first, object.second);
    t.run();
    EXPECT_EQ(t.codes(), c.codes) << c.what;
    // Every case finds room, so none records a failure.
    EXPECT_EQ(t.b.status.code, 0) << c.what;
  }
}

TEST(SignalsBeforeWarningBoard, EverySignalWithinTwentyCells) {
  Track t(60);
  // The signals stand 1, 10, 20 and 21 cells before the board. The first three get code points one
  // cell in front: 48, 39 and 28.
  t.put(50, kSlowdownWarning).put(49, kSignal).put(40, kSignal).put(30, kSignal).put(29, kSignal);
  t.run();
  // 29 stands 21 cells before the board: out of reach.
  EXPECT_EQ(t.codes(), at180({48, 39, 28}));
}

TEST(SignalsBeforeWarningBoard, ScanStopsBelowCellThree) {
  Track t(40);
  // The signal in 5 stands past the board and is not looked at. The signal in 3 is reached, and
  // with 2 taken its code point goes to 1.
  t.put(4, kSlowdownWarning).put(3, kSignal).put(2, kSpeedBoard).put(5, kSignal);
  t.run();
  EXPECT_EQ(t.codes(), at180({1}));  // lands in cell 1; the integrity step refuses it later

  Track u(40);
  u.put(4, kSlowdownWarning).put(2, kSignal);  // d = 2 ends the scan
  u.run();
  EXPECT_TRUE(u.codes().empty());
}

TEST(SignalsBeforeWarningBoard, NoRoomRecordsCode11AtTheSignal) {
  Track t(40);
  // Signal 9 finds 8 and 7 both taken, and so does signal 7 with 6 and 5. Each records code 11, so
  // the status ends with the later one.
  t.put(12, kSlowdownWarning).put(9, kSignal).put(8, kSpeedBoard).put(7, kSignal);
  t.put(6, kSpeedBoard).put(5, kSpeedBoard);
  t.run();
  EXPECT_EQ(t.b.status.code, 11);
  EXPECT_EQ(t.b.status.position, 7 * 50);  // the later failure, the signal in cell 7, stands
  EXPECT_EQ(t.b.status.source, Source::kTrack);
  // For a failure in the track array, status.line holds the cell number.
  EXPECT_EQ(t.b.status.line, 7);
}

// Windows lie 5, 11 and 18 cells before the start board, and a window is used only at cell 3 or
// above. Start 100 gives 95, 89 and 82; start 20 gives 15 and 9, as 2 is too low; start 7 gives
// none. A window whose first cell is taken goes down to the next cell, so 95 taken gives 94.
TEST(WindowsBeforeStartBoard, ThreeWindowsAndTheirLimits) {
  struct Case {
    int32_t start;
    std::map<int32_t, int16_t> codes;
  };
  const std::vector<Case> cases = {
      {100, at180({95, 89, 82})},
      {7, {}},
      {8, at180({3})},
      {13, at180({8})},
      {14, at180({9, 3})},
      {20, at180({15, 9})},
      {21, at180({16, 10, 3})},
  };
  for (const Case& c : cases) {
    Track t(200);
    t.slowdown(c.start, 120, c.start + 2);
    t.run();
    EXPECT_EQ(t.codes(), c.codes) << "start board in cell " << c.start;
  }
  Track t(200);
  t.slowdown(100, 120, 102).put(95, kSignal).put(89, kSignal).put(88, kTunnelMark);
  // An existing code point is not free: the window at 82 lays a new point at 81 and leaves the 90
  // in 82 unchanged.
  t.put(82, kCodePoint, 90);
  t.run();
  EXPECT_EQ(t.codes(), (std::map<int32_t, int16_t>{{94, 180}, {88, 180}, {82, 90}, {81, 180}}));
  EXPECT_EQ(t.b.status.code, 0);
}

// With 89, 88 and 87 all taken, the second window fails and records code 12 at the start board's
// position. The first and third windows are still laid.
TEST(WindowsBeforeStartBoard, FullWindowRecordsCode12AndGoesOn) {
  Track t(200);
  t.slowdown(100, 120, 102).put(89, kSignal).put(88, kCodePoint, 180).put(87, kSpeedBoard);
  t.run();
  EXPECT_EQ(t.b.status.code, 12);
  EXPECT_EQ(t.b.status.position, 100 * 50);
  EXPECT_EQ(t.codes(), (std::map<int32_t, int16_t>{{95, 180}, {88, 180}, {82, 180}}));
}

// Only the walk's code points, with the windows before the start board left out.
std::map<int32_t, int16_t> after(const Track& t, int32_t cell) {
  // Drops every cell up to the given one, which removes the windows before a start board in that
  // cell.
  std::map<int32_t, int16_t> m = t.codes();
  std::erase_if(m, [cell](const auto& kv) { return kv.first <= cell; });
  return m;
}

// From a start board in 100 with speed below 110, a code point goes 8 cells past the last one laid
// until the end board in 130. That gives 108, 116 and 124; the next, 132, would pass 130. If the
// step cell is taken, the cell below is tried, then the one above. Counting restarts from the cell
// actually used: 107 leads to 115.
TEST(RepetitionThroughSlowdown, EveryEightCellsFromTheLastPoint) {
  struct Case {
    const char* what;
    int16_t speed;
    std::vector<int32_t> occupied;
    std::map<int32_t, int16_t> codes;
  };
  const std::vector<Case> cases = {
      {"all free", 60, {}, at180({108, 116, 124})},
      {"108 taken: 107 and on from there", 60, {108}, at180({107, 115, 123})},
      {"108 and 107 taken: 109, then 117 and 125", 60, {108, 107}, at180({109, 117, 125})},
      {"speed 109 repeats", 109, {}, at180({108, 116, 124})},
      {"speed 110 does not", 110, {}, {}},
      {"negative speed repeats", -5, {}, at180({108, 116, 124})},
  };
  for (const Case& c : cases) {
    Track t(200);
    t.slowdown(100, c.speed, 130);
    for (int32_t i : c.occupied) t.put(i, kSpeedBoard);
    t.run();
    EXPECT_EQ(after(t, 100), c.codes) << c.what;
    EXPECT_EQ(t.b.status.code, 0) << c.what;
  }
}

TEST(RepetitionThroughSlowdown, BlockedStepRecordsCode13AndLaysNoMore) {
  Track t(200);
  // 108, 107 and 109 are all taken, so the first step fails with code 13 at cell 108. No later
  // step is tried.
  t.slowdown(100, 60, 130).put(107, kSignal).put(108, kSignal).put(109, kSignal);
  t.run();
  EXPECT_TRUE(after(t, 100).empty());
  EXPECT_EQ(t.b.status.code, 13);
  EXPECT_EQ(t.b.status.position, 108 * 50);
  EXPECT_EQ(t.b.status.line, 108);
}

// After the end board in 130, the first signal in cells 131 to 142 gets a code point in the cell
// before it, or the one below that. If both are taken, code 13 is recorded at the end board. Only
// the first signal counts, and a speed of 120 skips the repeats but keeps this look-ahead.
TEST(SignalAfterSlowdown, CodePointBeforeTheFirstSignalWithinTwelveCells) {
  struct Case {
    const char* what;
    int16_t speed;
    std::vector<std::pair<int32_t, uint8_t>> objects;
    std::map<int32_t, int16_t> codes;
    int32_t error;
  };
  const std::vector<Case> cases = {
      {"signal at 135", 60, {{135, kSignal}}, at180({108, 116, 124, 134}), 0},
      {"134 taken", 60, {{135, kSignal}, {134, kSpeedBoard}}, at180({108, 116, 124, 133}), 0},
      {"only the first signal",
       60,
       {{133, kSignal}, {137, kSignal}},
       at180({108, 116, 124, 132}),
       0},
      {"signal at 142, the last cell looked at",
       60,
       {{142, kSignal}},
       at180({108, 116, 124, 141}),
       0},
      {"signal at 143 beyond reach", 60, {{143, kSignal}}, at180({108, 116, 124}), 0},
      {"both taken",
       60,
       {{135, kSignal}, {134, kSpeedBoard}, {133, kSpeedBoard}},
       at180({108, 116, 124}),
       13},
      {"fast slowdown looks from its own end board", 120, {{135, kSignal}}, at180({134}), 0},
  };
  for (const Case& c : cases) {
    Track t(200);
    t.slowdown(100, c.speed, 130);
    for (const auto& [cell, kind] : c.objects) t.put(cell, kind);
    t.run();
    EXPECT_EQ(after(t, 100), c.codes) << c.what;
    EXPECT_EQ(t.b.status.code, c.error) << c.what;
    if (c.error != 0) {
      EXPECT_EQ(t.b.status.position, 130 * 50) << c.what;
    }
  }
}

TEST(SignalAfterSlowdown, FastSlowdownIgnoresWhatAnEarlierWalkLeft) {
  // A slow slowdown ending at 30, then a fast one ending at 90: the fast one's
  // look-ahead starts at 90, not where the earlier walk stopped.
  Track t(200);
  t.slowdown(10, 60, 30).slowdown(80, 120, 90).put(41, kSignal).put(95, kSignal);
  t.put(40, kSpeedBoard).put(39, kSpeedBoard);
  t.run();
  // The fast slowdown's success at 94 leaves the earlier code 13 in place.
  EXPECT_EQ(t.b.status.code, 13);  // recorded by the first slowdown's look-ahead only
  EXPECT_EQ(t.b.status.position, 30 * 50);
  EXPECT_EQ(t.codes().count(94), 1u);
}

TEST(SignalAfterSlowdown, FastSlowdownWithoutEndBoardLooksNowhere) {
  Track t(60);
  // A start board with no end board after it, at speed 120, lays nothing and records nothing.
  t.put(40, kSlowdownStart, 120).put(45, kSignal);
  t.run();
  EXPECT_EQ(after(t, 40), (std::map<int32_t, int16_t>{}));
  EXPECT_EQ(t.b.status.code, 0);
}

TEST(TrackEnd, WalkWithoutEndBoardStopsAtLastCell) {
  // N = 50: the walk steps 48 (8th step from 40) and stops at 50 with code 13.
  Track t(50);
  t.put(40, kSlowdownStart, 60);
  t.run();
  EXPECT_EQ(after(t, 40), at180({48}));
  EXPECT_EQ(t.b.status.code, 13);
  EXPECT_EQ(t.b.status.position, 50 * 50);
  // The walk hit cell N without an end board, so 13 is recorded at N and status.line holds 50.
  EXPECT_EQ(t.b.status.line, 50);
}

TEST(TrackEnd, EighthStepAtLastCellMayLayThereOrBefore) {
  {
    // Both steps land, and the walk still ends at N, whose position the status records.
    Track t(56);  // 8th steps at 48 and 56 = N
    t.put(40, kSlowdownStart, 60);
    t.run();
    EXPECT_EQ(after(t, 40), at180({48, 56}));
    EXPECT_EQ(t.b.status.position, 56 * 50);
  }
  {
    Track t(56);
    // The step at N is taken, so the cell below, 55, is used.
    t.put(40, kSlowdownStart, 60).put(56, kSpeedBoard);
    t.run();
    EXPECT_EQ(after(t, 40), at180({48, 55}));
  }
  {
    // N and N - 1 taken, N + 1 does not exist: 13 at the step, then 13 at N.
    Track t(56);
    t.put(40, kSlowdownStart, 60).put(56, kSpeedBoard).put(55, kSpeedBoard);
    t.run();
    EXPECT_EQ(after(t, 40), at180({48}));
    EXPECT_EQ(t.b.status.code, 13);
    EXPECT_EQ(t.b.status.position, 56 * 50);
  }
}

TEST(TrackEnd, LookAheadClippedToLastCell) {
  Track t(60);
  // The look-ahead from the end board in 55 would reach 67 but stops at N = 60. It still finds the
  // signal in 60 and lays at 59.
  t.slowdown(40, 60, 55).put(60, kSignal);
  t.run();
  EXPECT_EQ(after(t, 40), at180({48, 59}));
  EXPECT_EQ(t.b.status.code, 0);

  // Walk ends at N without an end board: the look-ahead starts at N.
  Track u(50);
  // The look-ahead starts at N = 50 and finds a signal there. Cell 49 is taken and 48 already
  // holds a code point, so code 13 is recorded at N.
  u.put(40, kSlowdownStart, 60).put(50, kSignal).put(49, kSpeedBoard);
  u.run();
  EXPECT_EQ(after(u, 40), at180({48}));  // 49 taken, 48 already a code point
  EXPECT_EQ(u.b.status.code, 13);
  EXPECT_EQ(u.b.status.position, 50 * 50);
}

TEST(TrackEnd, LastTwoCellsAreNeverVisited) {
  Track t(60);
  // The warning board in 58 gives its signal in 57 a code point at 56. The start board in 59
  // yields no windows at 54, 48 or 41, because the pass never visits cells N − 1 and N.
  t.put(59, kSlowdownStart, 60).put(58, kSlowdownWarning).put(57, kSignal);
  t.run();
  EXPECT_EQ(t.codes(), at180({56}));  // from the warning board in 58; 59 is not visited
}

TEST(Pass, WithoutTrackArrayDoesNothing) {
  Build b;
  // A default Build has no track array: the pass leaves the status at 0.
  place_cab_codes(b);
  EXPECT_EQ(b.status.code, 0);
}

}  // namespace
}  // namespace brevanto

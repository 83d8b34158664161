// Signals, slowdowns and code lines: the cells each writes and each rejection.
#include <gtest/gtest.h>

#include <tuple>

#include "service_fixture.h"
#include "service_reader/signals.h"

namespace brevanto::testing {
namespace {

// (cell, oggetto, dato1, dato2, dato3) of every cell whose object layer is not blank.
using Objects = std::vector<std::tuple<int, int, int, int, int>>;

// Walks cells 0 to N inclusive, so the track must hold N + 1 cells. A cell counts when any of
// oggetto, dato1, dato2 or dato3 is non-zero, so preavviso marks, tempo and dato4 alone never make
// a cell appear here.
Objects objects(const Build& b) {
  Objects out;
  for (int i = 0; i <= b.N; ++i) {
    const TrackCell& c = b.track[static_cast<size_t>(i)];
    if (c.oggetto != 0 || c.dato1 != 0 || c.dato2 != 0 || c.dato3 != 0) {
      out.emplace_back(i, c.oggetto, c.dato1, c.dato2, c.dato3);
    }
  }
  return out;
}

// One signal line and what it must leave behind: the cell it lands in, that cell's four data
// fields, the tempo written there, the tempo the line itself carries afterwards and every
// preavviso mark on the track. In these cases the cell is the position divided by 50, rounded
// down, plus 1: 1400 m gives 29 and 13500 m gives 271.
struct SignalCase {
  Segnale line;
  int cell;
  // Compared with dato1, dato2, dato3 and dato4 of the signal cell, in that order; as 16-bit
  // values they show a wrapped sum as a negative number.
  std::array<int16_t, 4> dati;
  int tempo;                               // in the cell
  int32_t raised;                          // the caller's tempo afterwards
  std::vector<std::pair<int, int>> marks;  // (cell, preavviso)
};

class SignalTest : public ServiceReaderTest, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(SignalTest, WritesTheSignalCellAndItsApproachMarks) {
  const SignalCase& c = GetParam();
  // memo_segnale takes the line by reference and may raise its tempo, so a copy is passed and then
  // checked against raised.
  Segnale s = c.line;
  // A rejected line would leave nothing worth checking, so a false return ends the case here.
  ASSERT_TRUE(memo_segnale(b, s));
  const TrackCell& t = cell(c.cell);
  EXPECT_EQ(t.oggetto, kSignal);
  EXPECT_EQ((std::array{t.dato1, t.dato2, t.dato3, t.dato4}), c.dati);
  EXPECT_EQ(t.tempo, c.tempo);
  EXPECT_EQ(s.tempo, c.raised);
  std::vector<std::pair<int, int>> marks;
  // Every cell is scanned, not only those before the signal, so a stray mark anywhere also fails
  // the comparison. In the first case the marks sit 8, 6, 4 and 2 cells before cell 29, and the
  // nearest one holds the lowest value.
  for (int i = 0; i <= b.N; ++i) {
    if (cell(i).preavviso != 0) marks.emplace_back(i, cell(i).preavviso);
  }
  EXPECT_EQ(marks, c.marks);
  EXPECT_EQ(b.status.code, 0);
}

// The fifth to seventh cases put the signal in cell 7, so the mark 8 cells back would fall in cell
// -1 and only three marks remain. Tempo 300 leaves 44 in the cell, 300 wrapped to 8 bits, while
// the line keeps 300. Where the line's second value is 1, the cell's tempo stays 0 even though the
// line's tempo is raised from 1 to 101.
INSTANTIATE_TEST_SUITE_P(
    Lines, SignalTest,
    ::testing::Values(SignalCase{{1400, 2, 4, 1, 1, 0, 2, 2, 1, 1, 255},
                                 29,
                                 {42, 11, 11, 8},
                                 255,
                                 255,
                                 {{21, 84}, {23, 83}, {25, 82}, {27, 81}}},
                      SignalCase{{2300, 1, 5, 1, 1, 0, 2, 2, 1, 1, 0},
                                 47,
                                 {52, 11, 11, 5},
                                 0,
                                 0,
                                 {{39, 54}, {41, 53}, {43, 52}, {45, 51}}},
                      SignalCase{{9350, 2, 5, 4, 1, 0, 2, 2, 1, 1, 0},
                                 188,
                                 {52, 41, 11, 8},
                                 0,
                                 0,
                                 {{180, 84}, {182, 83}, {184, 82}, {186, 81}}},
                      SignalCase{{13500, 1, 5, 1, 1, 0, 2, 2, 1, 1, 155},
                                 271,
                                 {52, 11, 11, 5},
                                 0,
                                 155,
                                 {{263, 54}, {265, 53}, {267, 52}, {269, 51}}},
                      // Marks before cell 0 are dropped; a tempo of 1 to 100 is raised to 101.
                      SignalCase{{300, 2, 0, 0, 0, 0, 0, 0, 0, 0, 50},
                                 7,
                                 {0, 0, 0, 6},
                                 101,
                                 101,
                                 {{1, 63}, {3, 62}, {5, 61}}},
                      SignalCase{{300, 2, 0, 0, 0, 0, 0, 0, 0, 0, 300},
                                 7,
                                 {0, 0, 0, 6},
                                 44,
                                 300,
                                 {{1, 63}, {3, 62}, {5, 61}}},
                      SignalCase{{300, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1},
                                 7,
                                 {0, 0, 0, 3},
                                 0,
                                 101,
                                 {{1, 33}, {3, 32}, {5, 31}}},
                      // Sums wrap to their fields' widths.
                      SignalCase{{1000, 9, 4000, 0, 0, 4000, 0, 0, 0, 0, 0},
                                 21,
                                 {-25536, 0, 0, -25509},
                                 0,
                                 0,
                                 {{13, 18}, {15, 17}, {17, 16}, {19, 15}}}));

TEST_F(ServiceReaderTest, ASignalTakesATunnelMarkButNotAnOccupiedCell) {
  Segnale s{1400, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0};
  // A tunnel mark does not count as occupied: the signal replaces it and the call succeeds.
  cell(29).oggetto = kTunnelMark;
  EXPECT_TRUE(memo_segnale(b, s));
  EXPECT_EQ(cell(29).oggetto, kSignal);

  // The same line again finds its own signal in cell 29. The call returns false with code 16, and
  // the snapshot proves that nothing was written.
  const std::vector<TrackCell> before = b.track;
  EXPECT_FALSE(memo_segnale(b, s));
  EXPECT_EQ(b.status.code, 16);
  EXPECT_EQ(b.track, before);

  // -76 m rounds down to cell -1, which is outside the track. The result is a thrown ReadFailure
  // rather than a status code, again with the track untouched.
  s.posizione = -76;  // cell -1
  EXPECT_THROW(memo_segnale(b, s), ReadFailure);
  EXPECT_EQ(b.track, before);
}

// One slowdown line, the status code it must leave (0 meaning success) and every object cell the
// track holds afterwards.
struct SlowdownCase {
  Rallentamento line;
  int32_t code;
  Objects written;
};

class SlowdownTest : public ServiceReaderTest,
                     public ::testing::WithParamInterface<SlowdownCase> {};

TEST_P(SlowdownTest, WritesItsBoardsAndApproachMarks) {
  const SlowdownCase& c = GetParam();
  // The call returns true exactly when the expected code is 0.
  EXPECT_EQ(memo_rallentamento(b, c.line), c.code == 0);
  EXPECT_EQ(b.status.code, c.code);
  EXPECT_EQ(objects(b), c.written);
}

// In the first case, 2000 m and 2500 m give the start board (3) in cell 41 and the end board (2)
// in cell 51. The warning board (4) goes in cell 17, 24 cells earlier, and the approach boards (5)
// fill cells 13 to 16, counting down from 4 to 1 toward it. The last value (7 in the second case)
// lands in dato2 of the warning, start and end boards, and the fourth value lands in dato3 of the
// start and end boards.
INSTANTIATE_TEST_SUITE_P(
    Lines, SlowdownTest,
    ::testing::Values(
        SlowdownCase{{2000, 30, 500, 1, 1, 0},
                     0,
                     {{13, 5, 4, 0, 0},
                      {14, 5, 3, 0, 0},
                      {15, 5, 2, 0, 0},
                      {16, 5, 1, 0, 0},
                      {17, 4, 30, 0, 0},
                      {41, 3, 30, 0, 1},
                      {51, 2, 30, 0, 1}}},
        SlowdownCase{{2000, 30, 500, 1, 1, 7},
                     0,
                     {{13, 5, 4, 4, 0},
                      {14, 5, 3, 3, 0},
                      {15, 5, 2, 2, 0},
                      {16, 5, 1, 1, 0},
                      {17, 4, 30, 7, 0},
                      {41, 3, 30, 7, 1},
                      {51, 2, 30, 7, 1}}},
        // Up to 1500 m: no warning board and no marks, whatever f_ta says.
        SlowdownCase{{1500, 60, 1000, 2, 1, 0}, 0, {{31, 3, 60, 0, 2}, {51, 2, 60, 0, 2}}},
        // Off the grid: the warning board in cell 12, the marks from cell 10 down.
        SlowdownCase{{1725, 30, 500, 0, 1, 0},
                     0,
                     {{7, 5, 4, 0, 0},
                      {8, 5, 3, 0, 0},
                      {9, 5, 2, 0, 0},
                      {10, 5, 1, 0, 0},
                      {12, 4, 30, 0, 0},
                      {36, 3, 30, 0, 0},
                      {46, 2, 30, 0, 0}}},
        // Its own warning board stands in the first approach cell: code 20, boards stay.
        SlowdownCase{{1775, 30, 500, 0, 1, 0},
                     20,
                     {{12, 4, 30, 0, 0}, {36, 3, 30, 0, 0}, {46, 2, 30, 0, 0}}},
        // Length 0: the start board overwrites the end board.
        SlowdownCase{{1000, 30, 0, 2, 0, 0}, 0, {{21, 3, 30, 0, 2}}}));

// Each round puts a board in one of the three board cells of the 2000 m line: 17 for the warning
// board, 41 for the start board and 51 for the end board. It expects codes 17, 18 and 19 with the
// track unchanged, so these checks come before any write.
TEST_F(ServiceReaderTest, ASlowdownOnAnOccupiedCellWritesNothing) {
  const Rallentamento line{2000, 30, 500, 1, 1, 0};
  for (auto [occupied, code] : {std::pair{17, 17}, {41, 18}, {51, 19}}) {
    resize_track(520);
    cell(occupied).oggetto = kIndicationBoard;
    const std::vector<TrackCell> before = b.track;
    EXPECT_FALSE(memo_rallentamento(b, line));
    EXPECT_EQ(b.status.code, code);
    EXPECT_EQ(b.track, before);
  }
  // A board in approach cell 14 is met only after the three boards have been written. The result
  // is code 20, and the track keeps those three beside the board it met.
  resize_track(520);
  cell(14).oggetto = kIndicationBoard;
  EXPECT_FALSE(memo_rallentamento(b, line));
  EXPECT_EQ(b.status.code, 20);
  EXPECT_EQ(objects(b).size(), 4u);  // three boards and the board it met

  // A tunnel mark in the warning board's cell does not block the line.
  resize_track(520);
  cell(17).oggetto = kTunnelMark;
  EXPECT_TRUE(memo_rallentamento(b, line));
}

// Each line's start or end falls outside cells 0 to N. A ReadFailure is thrown, and the snapshot
// shows that no board was written first.
TEST_F(ServiceReaderTest, ASlowdownOutsideTheTrackIsAReadFailureBeforeAnyWrite) {
  const std::vector<TrackCell> before = b.track;
  for (const Rallentamento& line : {Rallentamento{25000, 30, 2000, 0, 1, 0},   // end beyond N
                                    Rallentamento{3000, 30, -5000, 0, 1, 0},   // end below 0
                                    Rallentamento{-100, 30, 500, 0, 0, 0}}) {  // start in cell -1
    EXPECT_THROW(memo_rallentamento(b, line), ReadFailure) << line.x << " " << line.l;
    EXPECT_EQ(b.track, before);
  }
}

using CodeLineTest = ServiceReaderTest;

TEST_F(CodeLineTest, AValueOf1OrMoreIsACodePointBelow1ACut) {
  cell(30).oggetto = kTunnelMark;
  read(
      "[generale]\nabbattimento, 5000, 180\nabbattimento, 0, 1\nabbattimento, 5060, -5\n"
      "abbattimento, 1000, 0\nabbattimento, 1500, 75\n[fine]\n");
  // Code lines land in the cell given by the position divided by 50, rounded down: 0, 1000, 1500,
  // 5000 and 5060 m give cells 0, 20, 30, 100 and 101. A value of 1 or more writes a code point
  // (12) holding the value in dato1. A value of 0 or less writes a cut (13) with dato1 0. The code
  // point in cell 30 replaces the tunnel mark.
  EXPECT_EQ(objects(b), (Objects{{0, 12, 1, 0, 0},
                                 {20, 13, 0, 0, 0},
                                 {30, 12, 75, 0, 0},
                                 {100, 12, 180, 0, 0},
                                 {101, 13, 0, 0, 0}}));
  EXPECT_EQ(b.status.code, 0);
}

// -26 m rounds down to cell -1, so the whole reading is a ReadFailure rather than a status code.
TEST_F(CodeLineTest, ACellBelow0IsAReadFailure) {
  put_service("[generale]\nabbattimento, -26, 180\n[fine]\n");
  EXPECT_THROW(read_service_description(b, fs), ReadFailure);
}

// Rejections made while placing an object end the reading at once, with the
// line's first value as position and the keyword field's line.
struct ObjectRejection {
  std::string entries;
  int32_t code;
  int32_t position;
  int32_t line;
};

class ObjectRejectionTest : public ServiceReaderTest,
                            public ::testing::WithParamInterface<ObjectRejection> {};

TEST_P(ObjectRejectionTest, EndsTheReadingAtOnce) {
  const ObjectRejection& c = GetParam();
  // The speed line before the entries and the sand line after them show what the rejection leaves
  // undone.
  read("[generale]\nvelocita, 0, 90\n" + c.entries + "sabbia, 5\n[fine]\n");
  EXPECT_EQ(b.status.code, c.code);
  EXPECT_EQ(b.status.position, c.position);
  EXPECT_EQ(b.status.source, Source::kServiceDescription);
  EXPECT_EQ(b.status.line, c.line);
  // The sand line after the rejected entry is never read, so the cab clock slot stays 0.
  EXPECT_EQ(slot(kSlotCabClock).intero1, 0);
  // Cell 0 is still unwritten, which shows the end-of-file steps did not run, and no service
  // exists afterwards.
  EXPECT_EQ(cell(0).velocita, kUnwritten);
  EXPECT_FALSE(service_exists());
}

const std::string kSignal1400 = "segnale, 1400, 2, 4, 1, 1, 0, 2, 2, 1, 1, 255\n";

// With the signal in cell 29, a slowdown from 2600 m puts its warning board there (code 17), one
// from 1400 m its start board (18), one from 900 m its end board (19) and one from 2650 m an
// approach board (20). A code line at 1450 m also falls in cell 29 (code 7).
INSTANTIATE_TEST_SUITE_P(
    Codes, ObjectRejectionTest,
    ::testing::Values(
        ObjectRejection{kSignal1400 + "-- commento\n" + kSignal1400, 16, 1400, 5},
        ObjectRejection{kSignal1400 + "rallentamento, 2600, 30, 500, 1, 1, 0\n", 17, 2600, 4},
        ObjectRejection{kSignal1400 + "rallentamento, 1400, 30, 500, 1, 1, 0\n", 18, 1400, 4},
        ObjectRejection{kSignal1400 + "rallentamento, 900, 30, 500, 1, 1, 0\n", 19, 900, 4},
        ObjectRejection{kSignal1400 + "rallentamento, 2650, 30, 500, 1, 1, 0\n", 20, 2650, 4},
        ObjectRejection{kSignal1400 + "abbattimento, 1450, 180\n", 7, 1450, 4}));

// A code 15 already set does not count as a rejection. The later signal and sand lines are still
// read, the end-of-file steps run, and the code is still 15 at the end.
TEST_F(ServiceReaderTest, ACode15LeftByTheLineReaderDoesNotEndTheReading) {
  b.status.code = kOutOfRange;
  read("[generale]\n" + kSignal1400 + "rallentamento, 2000, 30, 500, 1, 1, 0\n" +
       "segnale, 2300, 1, 5, 1, 1, 0, 2, 2, 1, 1, 0\nsabbia, 5\n[fine]\n");
  EXPECT_EQ(b.status.code, 15);
  EXPECT_EQ(cell(47).oggetto, kSignal);
  EXPECT_EQ(slot(kSlotCabClock).intero1, 5);
  EXPECT_EQ(cell(517).velocita, 0);  // end-of-file steps ran
}

TEST_F(ServiceReaderTest, ASignalLineEndingTheFileIsStillRead) {
  // The last line lacks its line feed and there is no [fine], yet the signal is placed; no service
  // exists afterwards.
  read("[generale]\nsegnale, 1400, 2, 4, 1, 1, 0, 2, 2, 1, 1, 255");
  EXPECT_EQ(cell(29).oggetto, kSignal);
  EXPECT_FALSE(service_exists());
}

}  // namespace
}  // namespace brevanto::testing

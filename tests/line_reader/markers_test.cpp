// Tunnels, maximum-speed indicator boards and indication boards.
#include "line_reader/markers.h"

#include <gtest/gtest.h>

#include "line_fixture.h"

namespace brevanto::testing {
namespace {

// A build with a track of cells 0 to 160 (a line of 1000 m).
Build track_of_1000() {
  // Sizes as reading general(1000) leaves them: N = 160 and T = 8000, so the track holds 161
  // cells, numbered 0 to 160.
  Build b;
  b.N = 160;
  b.T = 8000;
  b.track.assign(161, TrackCell{});
  b.has_track = true;
  return b;
}

// memo_montagna writes back into its number arguments (the long-tunnel test sees tipo change from
// 12 to 2), so this wrapper passes copies and lets the tests give literals.
void tunnel(Build& b, int32_t inizio, int32_t fine, int32_t tipo) {
  memo_montagna(b, inizio, fine, tipo);
}

// Each speed of the s side is s_speed and each of the d side is d_speed, with both stripe counts
// 0, passed as named variables like every other call here.
void speed_board(Build& b, int32_t posizione, int32_t s_speed = 90, int32_t d_speed = 0) {
  int32_t a = s_speed, bb = s_speed, c = s_speed, ss = 0, ad = d_speed, bd = d_speed, cd = d_speed,
          sd = 0;
  memo_indicatori_v_max(b, posizione, a, bb, c, ss, ad, bd, cd, sd);
}

TEST(Tunnels, LongTunnelLaysMarksInFreeCells) {
  Build b = track_of_1000();
  b.track[7].oggetto = kSignal;
  // A tunnel covers cells inizio / 50 to fine / 50 - 1, so 0 to 1000 m is cells 0 to 19; the type
  // 12 comes back as 2 and the tunnel counts as long.
  int32_t inizio = 0, fine = 1000, tipo = 12;
  memo_montagna(b, inizio, fine, tipo);
  EXPECT_EQ(tipo, 2);
  EXPECT_EQ(b.reading.long_tunnel, 1);
  for (int c = 0; c <= 20; ++c) {
    EXPECT_EQ(b.track[c].montagna, c <= 19 ? 2 : 0) << c;
    // Marks fall on every fourth cell, 3, 7, 11, 15 and 19; cell 7 already holds a signal, so it
    // keeps the signal and gets no mark.
    const bool marked = c % 4 == 3 && c <= 19 && c != 7;
    EXPECT_EQ(b.track[c].oggetto == kTunnelMark, marked) << c;
  }
  EXPECT_EQ(b.track[7].oggetto, kSignal);
}

// A tunnel that starts at most 150 m after the end of the tunnel read just before it, or before
// that end, takes type 3 instead of its own. In the last case the third tunnel (400) is judged
// against the second (ending at 200, a gap of 200), not against the first, which still covers it.
TEST(Tunnels, CloseTunnelsJoinAsType3) {
  struct Stretch {
    int32_t inizio, fine;
  };
  const struct {
    const char* what;
    Stretch first, second, third;
    int second_type, third_type;
  } cases[] = {
      {"gap 150 joins", {0, 1000}, {1150, 2000}, {2300, 3000}, 3, 1},
      {"gap 151 does not", {0, 1000}, {1151, 2000}, {2150, 3000}, 1, 3},
      {"overlap joins", {0, 1000}, {500, 2000}, {100, 200}, 3, 3},
      {"previous in file order", {0, 7000}, {100, 200}, {400, 500}, 3, 1},
  };
  for (const auto& c : cases) {
    Build b = track_of_1000();
    tunnel(b, c.first.inizio, c.first.fine, 1);
    tunnel(b, c.second.inizio, c.second.fine, 1);
    EXPECT_EQ(b.track[c.second.inizio / 50].montagna, c.second_type) << c.what;
    tunnel(b, c.third.inizio, c.third.fine, 1);
    EXPECT_EQ(b.track[c.third.inizio / 50].montagna, c.third_type) << c.what;
    // Tunnel tables are indexed from 1, so the third tunnel read sits at index 3.
    EXPECT_EQ(b.reading.tunnel_count, 3);
    EXPECT_EQ(b.reading.tunnel_start[3], c.third.inizio);
    EXPECT_EQ(b.reading.tunnel_end[3], c.third.fine);
  }
}

TEST(Tunnels, OutsideTheTrackOrTheTables) {
  Build past_end = track_of_1000();
  // Cells 140 to 179 are asked for but the track ends at 160; the cells up to 160 are written
  // before the failure.
  EXPECT_THROW(tunnel(past_end, 7000, 9000, 4), ReadFailure);
  EXPECT_EQ(past_end.track[140].montagna, 4);
  EXPECT_EQ(past_end.track[160].montagna, 4);

  Build negative = track_of_1000();
  EXPECT_THROW(tunnel(negative, -100, 100, 4), ReadFailure);
  Build empty_stretch = track_of_1000();
  tunnel(empty_stretch, -500, -500, 4);  // last cell before the first: nothing to write
  for (const TrackCell& c : empty_stretch.track) EXPECT_EQ(c.montagna, 0);

  Build many = track_of_1000();
  // 80 tunnels fit in the tables, and the 81st fails.
  for (int i = 0; i < 80; ++i) tunnel(many, 0, 100, 1);
  EXPECT_THROW(tunnel(many, 0, 100, 1), ReadFailure);
}

TEST(SpeedBoards, EncodeBothSides) {
  Build b = track_of_1000();
  int32_t vas = 90, vbs = 60, vcs = 0, strisces = 3, vad = 60, vbd = 0, vcd = 90, strisced = 4;
  // The expected words match each s speed times 20 plus the matching d speed divided by 5, and the
  // stripes as s·10 + d: 90·20 + 60/5 = 1812, 60·20 + 0 = 1200, 0 + 90/5 = 18, 3·10 + 4 = 34.
  // Position 400 lands in cell 400/50 + 1 = 9.
  memo_indicatori_v_max(b, 400, vas, vbs, vcs, strisces, vad, vbd, vcd, strisced);
  const TrackCell& c = b.track[9];
  EXPECT_EQ(c.oggetto, kSpeedBoard);
  EXPECT_EQ(c.dato1, 1812);
  EXPECT_EQ(c.dato2, 1200);
  EXPECT_EQ(c.dato3, 18);
  EXPECT_EQ(c.dato4, 34);

  Build rounded = track_of_1000();
  speed_board(rounded, 0, 0, 12);    // 2.4 rounds to 2
  speed_board(rounded, 100, 0, 13);  // 2.6 rounds to 3
  speed_board(rounded, 200, 0, 2);   // 0.4 rounds to 0
  EXPECT_EQ(rounded.track[1].dato1, 2);
  EXPECT_EQ(rounded.track[3].dato1, 3);
  EXPECT_EQ(rounded.track[5].dato1, 0);

  Build wraps = track_of_1000();
  int32_t zero = 0, stripes = 4000, more = 1;
  memo_indicatori_v_max(wraps, 0, zero, zero, zero, stripes, zero, zero, zero, more);
  // 4000·10 + 1 = 40001 does not fit in 16 signed bits, so it is stored as 40001 - 65536 = -25535.
  EXPECT_EQ(wraps.track[1].dato4, -25535);

  Build too_wide = track_of_1000();
  // 1639·20 passes 32767, and unlike the stripe word this one fails instead of wrapping.
  EXPECT_THROW(speed_board(too_wide, 0, 1639, 0), ReadFailure);  // 32780
  EXPECT_EQ(too_wide.track[1].oggetto, kSpeedBoard);             // written before the failure
}

TEST(Boards, CellsAndOccupancy) {
  Build b = track_of_1000();
  b.track[10].oggetto = kTunnelMark;
  b.reading.current_field = "(A)";
  // A position becomes cell q/50 + 1, rounded with halves to even: 425 gives 9.5, which becomes
  // 10, and 475 gives 10.5, which also becomes 10. Slots are handed out from 80 downward, and each
  // slot takes the current field's text.
  EXPECT_TRUE(place_indication_board(b, 425));  // cell 10, over a free tunnel mark
  EXPECT_EQ(b.track[10].oggetto, kIndicationBoard);
  EXPECT_EQ(b.track[10].dato1, 80);
  EXPECT_EQ(b.slots[80].testo, "(A)");
  b.status.position = 1;
  // A board on an occupied cell is refused with code 6 and its own position, and it takes no slot,
  // so the next slot is still 79.
  EXPECT_FALSE(place_indication_board(b, 475));  // cell 10 again
  EXPECT_EQ(b.status.code, 6);
  EXPECT_EQ(b.status.position, 475);
  EXPECT_EQ(b.reading.next_board_slot, 79);

  speed_board(b, 400);  // cell 9
  EXPECT_EQ(b.track[9].oggetto, kSpeedBoard);
  // Cleared so that the 21 below can only come from the speed board at 425; that board leaves the
  // indication board in cell 10.
  b.status.code = kNoRejection;
  speed_board(b, 425);
  EXPECT_EQ(b.status.code, 21);
  EXPECT_EQ(b.track[10].oggetto, kIndicationBoard);
}

TEST(Boards, SlotsRunOutBelowZero) {
  Build b = track_of_1000();
  b.reading.current_field = "x";
  // Boards at 0 to 4000 m fill cells 1 to 81 and use slots 80 down to 0.
  for (int i = 0; i <= 80; ++i) ASSERT_TRUE(place_indication_board(b, i * 50));
  EXPECT_EQ(b.slots[0].testo, "x");
  // A board past slot 0 is given slot -1, and the slot table access then fails.
  EXPECT_THROW(place_indication_board(b, 81 * 50), ReadFailure);
  EXPECT_EQ(b.track[82].oggetto, kIndicationBoard);  // written before the slot access
  EXPECT_EQ(b.track[82].dato1, -1);
}

TEST(Boards, NegativePositions) {
  Build b = track_of_1000();
  EXPECT_TRUE(place_indication_board(b, -25));  // rnd(0.5) = cell 0
  EXPECT_EQ(b.track[0].oggetto, kIndicationBoard);
  // -100 gives cell -1 and fails; the speed board at -76 gives -1.52 + 1 = -0.52, which rounds to
  // -1 and fails as well.
  EXPECT_THROW(place_indication_board(b, -100), ReadFailure);
  EXPECT_THROW(speed_board(b, -76), ReadFailure);
}

}  // namespace
}  // namespace brevanto::testing

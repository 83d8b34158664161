/*
 * Writes tunnels, maximum-speed boards and indication boards into the build's track cells and slot
 * table. Tunnel starts and ends go into reading-state tables indexed by a running count, so each
 * tunnel is checked against the previous one in file order. A board first checks that its object
 * cell is free and records a rejection if it is not. Otherwise it notes the placement, then fills
 * the cell's object and data. A full table or a value too wide for its datum is thrown as a
 * ReadFailure instead of being recorded.
 */
#include "line_reader/markers.h"

#include <limits>

#include "model/rounding.h"

namespace brevanto {
namespace {

constexpr int32_t kLongTunnelBase = 10;
constexpr int64_t kJoiningGap = 150;  // metres; a closer tunnel joins the previous one
constexpr int32_t kJoinedTunnelType = 3;

// Entry 0 is never used because the count starts at 1. Valid n runs from 1 to kTunnelTableSize -
// 1; anything else throws kTableFull with those bounds.
int32_t& tunnel_entry(std::array<int32_t, kTunnelTableSize>& table, int32_t n) {
  if (n < 1 || n >= kTunnelTableSize) {
    throw ReadFailure({FailureKind::kTableFull, n, 1, kTunnelTableSize - 1});
  }
  return table[static_cast<size_t>(n)];
}

ScenarioSlot& reading_slot(Build& b, int64_t n) {
  // next_board_slot counts down, so once it falls below 0 the board fails here.
  if (n < 0 || n >= kSlotCount) throw ReadFailure({FailureKind::kTableFull, n, 0, kSlotCount - 1});
  return b.slots[static_cast<size_t>(n)];
}

// rnd(d / 5 + s x 20) in reals, bound for a signed 16-bit datum.
int16_t board_speed(int32_t s_speed, int32_t d_speed) {
  // Example: d-speed 35 and s-speed 2 give 7 + 40 = 47.
  const int64_t value =
      rnd(static_cast<double>(d_speed) / 5.0 + static_cast<double>(s_speed) * 20.0);
  // A speed outside the 16-bit range throws rather than wrapping, unlike the stripe datum.
  if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max()) {
    throw ReadFailure({FailureKind::kComputedTooWide, value, std::numeric_limits<int16_t>::min(),
                       std::numeric_limits<int16_t>::max()});
  }
  return static_cast<int16_t>(value);
}

// The cell keeps each speed as s-speed x 20 + d-speed / 5 and the stripes as
// strisces x 10 + strisced: other values do not survive as themselves.
void warn_lost_board_values(Build& b, int32_t vad, int32_t vbd, int32_t vcd, int32_t strisces,
                            int32_t strisced) {
  for (int32_t d_speed : {vad, vbd, vcd}) {
    // At most one warning covers the three speeds. A d-speed of 7, 100 or -5 triggers it.
    if (d_speed < 0 || d_speed >= 100 || d_speed % 5 != 0) {
      warn(b, "board-value-lost",
           "the board's d-side speed " + std::to_string(d_speed) +
               " is not a multiple of 5 below 100 and will not read back as itself");
      break;
    }
  }
  // Each count must survive as one decimal digit of strisces x 10 + strisced.
  if (strisces < 0 || strisces > 9 || strisced < 0 || strisced > 9) {
    warn(b, "board-value-lost",
         "the board's stripe counts " + std::to_string(strisces) + " and " +
             std::to_string(strisced) + " do not both lie between 0 and 9");
  }
}

}  // namespace

void memo_montagna(Build& b, int32_t& inizio, int32_t& fine, int32_t& tipo) {
  ReadingState& r = b.reading;
  // The flag is reset on each call, so it describes only the current tunnel.
  r.long_tunnel = 0;
  // Type 12 becomes type 2 and is long; type 10 itself stays 10 and is not long.
  if (tipo > kLongTunnelBase) {
    tipo -= kLongTunnelBase;
    r.long_tunnel = 1;
  }
  r.tunnel_count += 1;
  const int32_t n = r.tunnel_count;
  tunnel_entry(r.tunnel_start, n) = inizio;
  tunnel_entry(r.tunnel_end, n) = fine;
  // Taken in 64 bits so the difference cannot overflow. If the previous tunnel ends at 1000, a
  // start at 1150 joins it and 1151 does not; a start before that end also joins.
  if (n > 1 && int64_t{inizio} - tunnel_entry(r.tunnel_end, n - 1) <= kJoiningGap) {
    if (tipo != kJoinedTunnelType) {
      warn(b, "tunnel-joined",
           "this tunnel starts 150 m or less after the end of the previous one and takes type " +
               std::to_string(kJoinedTunnelType) + " instead of " + std::to_string(tipo));
    }
    tipo = kJoinedTunnelType;
  }
  // A stretch has its own mapping: it covers the cells its metres fall in.
  const int64_t first = rnd(static_cast<double>(inizio) / 50.0);
  const int64_t last = rnd(static_cast<double>(fine) / 50.0 - 1.0);
  // The loop below then runs no times, so no cell is written.
  if (last < first) {
    warn(b, "tunnel-empty",
         fine < inizio ? "this tunnel ends at " + std::to_string(fine) +
                             " m, before its start at " + std::to_string(inizio) +
                             " m, so it covers no cell and is left out; give its start first"
                       : "this tunnel from " + std::to_string(inizio) + " m to " +
                             std::to_string(fine) + " m covers no cell of 50 m and is left out");
  }
  int64_t counted = 0;
  for (int64_t c = first; c <= last; ++c) {
    TrackCell& cell = reading_cell(b, c);
    // counted numbers the cells from the first one, so a long tunnel can mark its 4th, 8th, and so
    // on.
    counted += 1;
    cell.montagna = static_cast<uint8_t>(tipo);
    // Only a truly empty cell takes the mark, never one holding an object.
    if (r.long_tunnel == 1 && counted % 4 == 0 && cell.oggetto == kFree) cell.oggetto = kTunnelMark;
  }
}

void memo_indicatori_v_max(Build& b, int32_t posizione, int32_t& vas, int32_t& vbs, int32_t& vcs,
                           int32_t& strisces, int32_t& vad, int32_t& vbd, int32_t& vcd,
                           int32_t& strisced) {
  TrackCell& cell = reading_cell(b, object_cell(posizione));
  if (!is_free(cell)) {
    reject_occupied(b, kSpeedBoardOccupied, object_cell(posizione));
    return;
  }
  // Warnings are given only once the cell is known to be free.
  warn_lost_board_values(b, vad, vbd, vcd, strisces, strisced);
  note_placement(b, object_cell(posizione), kSpeedBoard, posizione);
  cell.oggetto = kSpeedBoard;
  cell.dato1 = board_speed(vas, vad);
  cell.dato2 = board_speed(vbs, vbd);
  cell.dato3 = board_speed(vcs, vcd);
  // The stripe counts share one datum and wrap to its 16 bits.
  cell.dato4 = static_cast<int16_t>(int64_t{strisces} * 10 + strisced);
}

bool place_indication_board(Build& b, int32_t q) {
  TrackCell& cell = reading_cell(b, object_cell(q));
  if (!is_free(cell)) {
    reject_occupied(b, kIndicationBoardOccupied, object_cell(q));
    // The position of the rejected board is recorded after reject_occupied sets the status.
    b.status.position = q;
    return false;
  }
  ReadingState& r = b.reading;
  note_placement(b, object_cell(q), kIndicationBoard, q);
  cell.oggetto = kIndicationBoard;
  // The cell keeps the board's slot index in 16 bits; the slot holds the text.
  cell.dato1 = static_cast<int16_t>(r.next_board_slot);
  reading_slot(b, r.next_board_slot).testo = r.current_field;
  // The next indication board takes the slot below this one.
  r.next_board_slot -= 1;
  return true;
}

}  // namespace brevanto

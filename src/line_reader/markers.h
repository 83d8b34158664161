#pragma once
// Markers the line description puts into the track array: tunnels, maximum-
// speed indicator boards and indication boards.
#include <cstdint>

#include "model/build.h"

namespace brevanto {

// A tunnel stretch from inizio to fine (metres) of type tipo. A type above 10
// is a long tunnel: 10 is taken off and every fourth free cell gets a free
// tunnel mark. A tunnel that starts 150 m or less after the end of the
// previous one in file order becomes type 3. May change the caller's tipo.
void memo_montagna(Build& b, int32_t& inizio, int32_t& fine, int32_t& tipo);

// A maximum-speed indicator board at posizione. Records code 21 and writes
// nothing when the cell is taken.
void memo_indicatori_v_max(Build& b, int32_t posizione, int32_t& vas, int32_t& vbs, int32_t& vcs,
                           int32_t& strisces, int32_t& vad, int32_t& vbd, int32_t& vcd,
                           int32_t& strisced);

// An indication board at q whose text is the current field; it takes the next
// board slot. Records code 6 at q and returns false when the cell is taken.
bool place_indication_board(Build& b, int32_t q);

}  // namespace brevanto

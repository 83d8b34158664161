#pragma once
// Signals, slowdowns and code lines: objects that claim single cells of the
// track array, each on a free cell.
#include <cstdint>

#include "model/build.h"
#include "service_reader/service_reading.h"

namespace brevanto {

// The values of a signal line, in their order.
struct Segnale {
  int32_t posizione = 0;
  int32_t sx = 0, s1 = 0, s2 = 0, s3 = 0, rapp = 0;
  int32_t dx = 0, d1 = 0, d2 = 0, d3 = 0;
  int32_t tempo = 0;  // raised to 101 when it lies between 1 and 100
};

// The values of a slowdown line, in their order.
struct Rallentamento {
  int32_t x = 0;  // start, metres
  int32_t v = 0;
  int32_t l = 0;  // length, metres
  int32_t f_tt = 0;
  int32_t f_ta = 0;  // non-zero: approach marks before the warning board
  int32_t d_v = 0;
};

// Places a signal and its approach marks. On an occupied cell records code 16
// (without position) and returns false, writing nothing. A position is judged
// only by the cell it gives: a small negative one lands in cell 0 or 1, and a
// cell outside the track array is a run-time failure of the reading.
bool memo_segnale(Build& b, Segnale& s);

// Places a slowdown's boards and approach marks. Records code 17, 18 or 19
// (nothing written) or 20 (boards written) and returns false when a cell it
// needs is occupied. A board cell outside the track array is a run-time
// failure of the reading when the checks reach it, in their order (warning,
// start, end); what was written before stays.
bool memo_rallentamento(Build& b, const Rallentamento& r);

// Entry handlers of the service reader: each reads its line's values from
// the stream and places the object.
Ending read_signal_line(Build& b, ServiceReading& r);
Ending read_slowdown_line(Build& b, ServiceReading& r);
Ending read_code_line(Build& b, ServiceReading& r);

}  // namespace brevanto

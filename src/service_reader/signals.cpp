#include "service_reader/signals.h"

#include <algorithm>
#include <limits>

#include "model/rounding.h"

namespace brevanto {
namespace {

// A slowdown starting this far along has a warning board 1200 m before it.
constexpr int32_t kWarningFrom = 1500;

int64_t cell_of(int64_t metres) {
  return rnd(static_cast<double>(metres) / 50.0);
}

// Metres kept for diagnostics only: never a failure of the reading.
int32_t noted_metres(int64_t metres) {
  return static_cast<int32_t>(std::clamp<int64_t>(metres, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// A board of the slowdown, standing at `metres` (its start, its end, or
// 1200 m before its start) in cell i.
void write_board(Build& b, int64_t i, uint8_t kind, const Rallentamento& r, int64_t metres) {
  note_placement(b, i, kind, noted_metres(metres));
  TrackCell& cell = reading_cell(b, i);
  cell.oggetto = kind;
  if (r.d_v != 0) cell.dato2 = low16(r.d_v);
}

// Steps after the three board checks have passed.
bool place_slowdown(Build& b, const Rallentamento& r, bool warned, int64_t w, int64_t s,
                    int64_t e) {
  write_board(b, e, kSlowdownEnd, r, int64_t{r.x} + r.l);
  write_board(b, s, kSlowdownStart, r, r.x);
  TrackCell& end = reading_cell(b, e);
  TrackCell& start = reading_cell(b, s);
  if (warned) {
    write_board(b, w, kSlowdownWarning, r, int64_t{r.x} - 1200);
    TrackCell& warning = reading_cell(b, w);
    warning.dato1 = low16(r.v);
  }
  for (TrackCell* cell : {&start, &end}) {
    cell->dato1 = low16(r.v);
    cell->dato3 = low16(r.f_tt);
  }
  if (!warned || r.f_ta == 0) return true;
  const int64_t h = cell_of(int64_t{r.x} - 1200);
  for (int64_t n = 0; n < 4; ++n) {
    if (!is_free(reading_cell(b, h - n))) {
      reject_occupied(b, kApproachMarkOccupied, h - n);
      return false;
    }
  }
  for (int64_t n = 1; n <= 4; ++n) {
    TrackCell& mark = reading_cell(b, h - (n - 1));
    note_placement(b, h - (n - 1), kSlowdownMark, noted_metres(object_metre(h - (n - 1))));
    mark.oggetto = kSlowdownMark;
    mark.dato1 = static_cast<int16_t>(n);
    if (r.d_v != 0) mark.dato2 = static_cast<int16_t>(n);
  }
  return true;
}

// Ends the reading after a routine that places an object has refused it.
Ending refused(Build& b, const ServiceReading& r, int32_t position) {
  const int64_t cell = b.status.occupied_cell;
  reject_entry_at(b, r, b.status.code, position);
  b.status.occupied_cell = cell;
  return Ending::kAtOnce;
}

}  // namespace

bool memo_segnale(Build& b, Segnale& s) {
  const int64_t i = object_cell(s.posizione);
  TrackCell& cell = reading_cell(b, i);
  if (!is_free(cell)) {
    reject_occupied(b, kSignalOccupied, i);
    return false;
  }
  note_placement(b, i, kSignal, s.posizione);
  cell.oggetto = kSignal;
  cell.dato4 = low16(int64_t{s.rapp} * 10 + int64_t{s.sx} * 3 + s.dx);
  cell.dato1 = low16(int64_t{s.s1} * 10 + s.d1);
  cell.dato2 = low16(int64_t{s.s2} * 10 + s.d2);
  cell.dato3 = low16(int64_t{s.s3} * 10 + s.d3);
  if (s.tempo >= 1 && s.tempo <= 100) s.tempo = 101;
  cell.tempo = s.sx == 2 ? low8(s.tempo) : 0;
  const int64_t aspect = (int64_t{s.sx} * 3 + s.dx) * 10;
  ApproachMarks marks;
  for (int64_t n = 1; n <= 4; ++n) {
    // Marks that would fall before the start of the line are dropped.
    if (i - 2 * n >= 0) marks.lay(b, i - 2 * n, low8(aspect + n));
  }
  marks.warn_overwritten(b, "signal");
  return true;
}

bool memo_rallentamento(Build& b, const Rallentamento& r) {
  const bool warned = r.x > kWarningFrom;
  const int64_t w = warned ? object_cell(int64_t{r.x} - 1200) : 0;
  if (warned && !is_free(reading_cell(b, w))) {
    reject_occupied(b, kWarningBoardOccupied, w);
    return false;
  }
  const int64_t s = object_cell(r.x);
  if (!is_free(reading_cell(b, s))) {
    reject_occupied(b, kStartBoardOccupied, s);
    return false;
  }
  const int64_t e = object_cell(int64_t{r.x} + r.l);
  if (!is_free(reading_cell(b, e))) {
    reject_occupied(b, kEndBoardOccupied, e);
    return false;
  }
  return place_slowdown(b, r, warned, w, s, e);
}

Ending read_signal_line(Build& b, ServiceReading& r) {
  FieldStream& in = r.stream;
  Segnale s;
  s.posizione = in.i32();
  for (int32_t* value : {&s.sx, &s.s1, &s.s2, &s.s3, &s.rapp, &s.dx, &s.d1, &s.d2, &s.d3}) {
    *value = in.i32();
  }
  s.tempo = in.i32();
  if (!on_track(b, r, s.posizione, 100)) return Ending::kEndOfFile;
  // Only the routine's own refusal ends the reading: a code that the line
  // reader left standing must not drop every later signal.
  return memo_segnale(b, s) ? Ending::kGoOn : refused(b, r, s.posizione);
}

Ending read_slowdown_line(Build& b, ServiceReading& r) {
  FieldStream& in = r.stream;
  Rallentamento s;
  for (int32_t* value : {&s.x, &s.v, &s.l, &s.f_tt, &s.f_ta, &s.d_v}) *value = in.i32();
  if (!on_track(b, r, s.x, 100)) return Ending::kEndOfFile;
  return memo_rallentamento(b, s) ? Ending::kGoOn : refused(b, r, s.x);
}

Ending read_code_line(Build& b, ServiceReading& r) {
  const int32_t p = r.stream.i32();
  const int32_t c = r.stream.i32();
  if (!on_track(b, r, p, 100)) return Ending::kEndOfFile;
  // One cell lower than a signal at the same position would take.
  TrackCell& cell = reading_cell(b, cell_of(p));
  if (!is_free(cell)) {
    reject_entry_at(b, r, kCodeLineOccupied, p);
    b.status.occupied_cell = cell_of(p);
    return Ending::kAtOnce;
  }
  note_placement(b, cell_of(p), c >= 1 ? kCodePoint : kCodeCut, p);
  if (c >= 1) {
    cell.oggetto = kCodePoint;
    cell.dato1 = low16(c);
  } else {
    cell.oggetto = kCodeCut;
  }
  return Ending::kGoOn;
}

}  // namespace brevanto

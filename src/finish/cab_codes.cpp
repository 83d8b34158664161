#include "finish/cab_codes.h"

#include <cstdint>
#include <optional>

#include "model/rounding.h"

namespace brevanto {
namespace {

constexpr int16_t kCode = 180;           // the code every point laid here transmits
constexpr int32_t kSignalScan = 20;      // cells before a warning board searched for signals
constexpr int32_t kRepeatEvery = 8;      // cells between repeated code points (400 m)
constexpr int32_t kLookAhead = 12;       // cells after the end board searched for a signal
constexpr int16_t kNoRepeatSpeed = 110;  // slowdowns this fast get no repetition

// Kind of cell i. A cell outside 0..N has none: it is occupied, and it is
// neither a signal, nor a code point, nor an end board.
std::optional<uint8_t> kind_at(const Build& b, int64_t i) {
  if (i < 0 || i > b.N) return std::nullopt;
  return b.track[static_cast<size_t>(i)].oggetto;
}

bool is_kind(const Build& b, int64_t i, uint8_t kind) {
  return kind_at(b, i) == kind;
}

bool free_at(const Build& b, int64_t i) {
  return i >= 0 && i <= b.N && is_free(b.track[static_cast<size_t>(i)]);
}

TrackCell& cell(Build& b, int64_t i) {
  return b.track[static_cast<size_t>(i)];
}

void lay(Build& b, int64_t i) {
  b.placed.push_back(PlacedObject{i, kCodePoint, static_cast<int32_t>(i * 50),
                                  SourcePlace{Source::kTrack, static_cast<int32_t>(i), 0, 0}});
  cell(b, i).oggetto = kCodePoint;
  cell(b, i).dato1 = kCode;
}

void cap(Build& b, int64_t i) {
  cell(b, i).dato1 = static_cast<int16_t>(minimo(kCode, cell(b, i).dato1));
}

void record(Build& b, BuildError code, int64_t at_cell) {
  reject_at(b, code, static_cast<int32_t>(at_cell * 50));
  b.status.source = Source::kTrack;
  b.status.line = static_cast<int32_t>(at_cell);
  b.status.column = b.status.width = 0;
}

// Rule A: every signal in the cells before a warning board gets a code point
// (or a capped one) in one of the two cells in front of it.
void guard_signals_before(Build& b, int64_t c) {
  for (int64_t k = 1; k <= kSignalScan; ++k) {
    const int64_t d = c - k;
    if (d < 3) return;
    if (!is_kind(b, d, kSignal)) continue;
    if (free_at(b, d - 1)) {
      lay(b, d - 1);
    } else if (free_at(b, d - 2)) {
      lay(b, d - 2);
    } else if (is_kind(b, d - 1, kCodePoint)) {
      cap(b, d - 1);
    } else if (is_kind(b, d - 2, kCodePoint)) {
      cap(b, d - 2);
    } else {
      record(b, kNoRoomBeforeSignal, d);
    }
  }
}

// Rules B, C and D: one code point in each of three windows before a start
// board; an existing code point does not satisfy a window.
void lay_windows_before(Build& b, int64_t c) {
  static constexpr int64_t kNearest[] = {5, 11, 18};
  for (int64_t near : kNearest) {
    const int64_t farthest = near + 2;
    if (c <= farthest) continue;
    bool laid = false;
    for (int64_t i = c - near; i >= c - farthest && !laid; --i) {
      if (free_at(b, i)) {
        lay(b, i);
        laid = true;
      }
    }
    if (!laid) record(b, kNoCellAheadOfStart, c);
  }
}

// Rule E, the walk: a code point every 8 cells from the start board to the
// end board. Returns the cell the walk stopped at (the end board, or N when
// none was found).
int64_t repeat_through(Build& b, int64_t c) {
  int64_t step = 0;
  int64_t p = c;
  while (true) {
    ++p;
    ++step;
    if (step == kRepeatEvery) {
      // The resets keep the next point 8 cells after the one just laid.
      if (free_at(b, p)) {
        lay(b, p);
        step = 0;
      } else if (free_at(b, p - 1)) {
        lay(b, p - 1);
        step = 1;
      } else if (free_at(b, p + 1)) {
        lay(b, p + 1);
        step = -1;
      } else {
        record(b, kNoCellForRepeat, p);  // the counter stays past 8: no more points
      }
    }
    if (is_kind(b, p, kSlowdownEnd)) return p;
    if (p >= b.N) {
      record(b, kNoCellForRepeat, b.N);
      return b.N;
    }
  }
}

// The end board of a slowdown that gets no walk: the first end board after c.
std::optional<int64_t> end_board_after(const Build& b, int64_t c) {
  for (int64_t i = c + 1; i <= b.N; ++i) {
    if (is_kind(b, i, kSlowdownEnd)) return i;
  }
  return std::nullopt;
}

// Rule E, the look-ahead: the first signal within 12 cells after `from` gets
// a code point in one of the two cells in front of it.
void guard_signal_after(Build& b, int64_t from) {
  const int64_t last = minimo(from + kLookAhead, b.N);
  for (int64_t q = from; q <= last; ++q) {
    if (!is_kind(b, q, kSignal)) continue;
    const int64_t s = q - 1;
    if (free_at(b, s)) {
      lay(b, s);
    } else if (free_at(b, s - 1)) {
      lay(b, s - 1);
    } else {
      record(b, kNoCellForRepeat, from);
    }
    return;
  }
}

void finish_slowdown(Build& b, int64_t c) {
  lay_windows_before(b, c);
  std::optional<int64_t> from;
  if (cell(b, c).dato1 < kNoRepeatSpeed) {
    from = repeat_through(b, c);
  } else {
    from = end_board_after(b, c);
  }
  if (from) guard_signal_after(b, *from);
}

}  // namespace

void place_cab_codes(Build& b) {
  if (!b.has_track) return;
  const int64_t last = static_cast<int64_t>(b.N) - 2;
  for (int64_t c = 1; c <= last; ++c) {
    const uint8_t kind = cell(b, c).oggetto;
    if (kind == kSlowdownWarning) {
      guard_signals_before(b, c);
    } else if (kind == kSlowdownStart) {
      finish_slowdown(b, c);
    }
  }
}

}  // namespace brevanto

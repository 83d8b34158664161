// The body of the line description: every field after the general section,
// body keywords recognised anywhere in it, in any order.
#include <optional>
#include <string_view>

#include "line_reader/geometry.h"
#include "line_reader/keywords.h"
#include "line_reader/km_ordering.h"
#include "line_reader/line_reading.h"
#include "line_reader/markers.h"
#include "line_reader/reading_rules.h"
#include "model/rounding.h"

namespace brevanto {
namespace {

constexpr int32_t kLevel = 100;          // a cell stores gradient + 100
constexpr size_t kMaxBoardText = 65535;  // the slot file keeps a 16-bit byte count

enum class Step {
  kNext,    // go on with the next keyword field
  kLeave,   // leave the body loop; the line is still finished
  kReturn,  // the reading ends here
};

// The range test: a body position q passes when (q + 100) / 50, taken as an
// exact real, does not exceed N. Compared in integers, which is the same test
// without any rounding. A failure records code 15 at q.
bool in_range(LineReading& r, int32_t q) {
  if (int64_t{q} + 100 <= int64_t{50} * r.b.N) return true;
  record_at(r, kOutOfRange, q);
  return false;
}

void write_gradient(LineReading& r) {
  reading_cell(r.b, r.fill_point).pendenza =
      static_cast<uint8_t>(int64_t{r.previous_gradient} + kLevel);
  r.fill_point += 1;
}

// From position p onwards the gradient is g: the cells up to p take the
// gradient in force before it. At least one cell is written whenever the
// fill point is to move at all.
Step read_gradient(LineReading& r) {
  const int32_t p = r.in.i32();
  const int32_t g = r.in.i32();
  if (!in_range(r, p)) return Step::kLeave;
  const int64_t c = rnd(static_cast<double>(p) / 50.0);
  if (c > 0) {
    do {
      write_gradient(r);
    } while (r.fill_point < c);
  }
  r.previous_gradient = g;
  return Step::kNext;
}

// A curve without a class digit, or one that takes the metre counter too far.
Step reject_curve(LineReading& r) {
  record(r, kCurveOrGeometry);
  delete_line_description(r);
  return Step::kReturn;
}

// A curve over the metres s + 1 to s + n, reached by a straight run from the
// last metre computed.
Step read_curve(LineReading& r) {
  const int32_t s = r.in.i32();
  const int32_t n = r.in.i32();
  if (!in_range(r, s)) return Step::kLeave;
  const std::optional<double> kappa = curve_kappa(r.b.reading.current_field);
  if (!kappa) return reject_curve(r);
  GeometryGrid& g = r.b.grid;
  if (!straight_run(g, s, kMetreCounterLimit)) return reject_curve(r);
  if (!turned_run(g, int64_t{s} + n, *kappa, kMetreCounterLimit)) return reject_curve(r);
  return Step::kNext;
}

Step read_tunnel(LineReading& r) {
  int32_t inizio = r.in.i32();
  int32_t fine = r.in.i32();
  int32_t tipo = r.in.i32();
  if (!in_range(r, inizio)) return Step::kLeave;
  memo_montagna(r.b, inizio, fine, tipo);
  return Step::kNext;
}

Step read_speed_board(LineReading& r) {
  int32_t v[9];
  for (int32_t& value : v) value = r.in.i32();
  const int32_t posizione = v[0];
  if (!in_range(r, posizione)) return Step::kLeave;
  memo_indicatori_v_max(r.b, posizione, v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
  if (r.b.status.code != kNoRejection) {
    delete_line_description(r);
    const int64_t cell = r.b.status.occupied_cell;
    record_at(r, r.b.status.code, posizione);
    r.b.status.occupied_cell = cell;
    return Step::kReturn;
  }
  return Step::kNext;
}

// The board's text becomes the current field.
Step read_indication_board(LineReading& r) {
  const int32_t q = r.in.i32();
  const std::string_view text = r.in.text();
  if (text.size() > kMaxBoardText) {
    throw ReadFailure({FailureKind::kTextTooLong, static_cast<int64_t>(text.size()), 0,
                       static_cast<int64_t>(kMaxBoardText)});
  }
  r.b.reading.current_field.assign(text);
  if (!in_range(r, q)) return Step::kLeave;
  if (!place_indication_board(r.b, q)) {
    const int64_t cell = r.b.status.occupied_cell;
    record_at(r, kIndicationBoardOccupied, q);
    r.b.status.occupied_cell = cell;
    delete_line_description(r);
    return Step::kReturn;
  }
  return Step::kNext;
}

// Every body keyword the field holds, in their fixed order, each reading its
// own values in turn.
Step apply_body_keywords(LineReading& r) {
  const std::string& f = r.b.reading.current_field;
  const bool gradient = has_nocase(f, "pendenza");
  const bool curve = r.b.geometry_flag != 0 && has_nocase(f, "curva");
  const bool tunnel = has_nocase(f, "montagna");
  const bool speed_board = has_nocase(f, "indicatori_v");
  const bool indication_board = has_nocase(f, "indicat") && has_nocase(f, "cartello");
  Build& b = r.b;
  // Each test notes the entry it takes, for the cross-check of the entry map.
  const auto takes = [&b](bool found, std::string_view word, std::string_view also = {}) {
    if (found) note_taken(b, word, also);
    return found;
  };
  Step step = Step::kNext;
  if (takes(gradient, "pendenza")) step = read_gradient(r);
  if (step == Step::kNext && takes(curve, "curva")) step = read_curve(r);
  if (step == Step::kNext && takes(tunnel, "montagna")) step = read_tunnel(r);
  if (step == Step::kNext && takes(speed_board, "indicatori_v")) step = read_speed_board(r);
  if (step == Step::kNext && takes(indication_board, "indicat", "cartello")) {
    step = read_indication_board(r);
  }
  return step;
}

// Reads the keyword field of the next entry, passing over up to two comment
// fields. Returns false when the file ends first.
bool next_body_keyword(LineReading& r) {
  const std::string& field = r.b.reading.current_field;
  read_keyword(r);
  for (int skips = 0; skips < kCommentSkips; ++skips) {
    if (r.in.exhausted()) return false;
    if (!is_comment(field)) break;
    read_keyword(r);
  }
  return !r.in.exhausted();
}

void start_body(LineReading& r) {
  progressive_ordina(r.b);
  ReadingState& state = r.b.reading;
  state.tunnel_count = 0;
  state.next_board_slot = kFirstBoardSlot;
  r.fill_point = 0;
  r.previous_gradient = 0;
  if (r.b.geometry_flag != 0) set_origin(r.b.grid);
}

// The gradients run on up to cell N - 3 and the plan straight on up to metre
// T - 2; the last cells and metres stay as they are.
void finish_line(LineReading& r) {
  delete_line_description(r);
  do {
    write_gradient(r);
  } while (r.fill_point < int64_t{r.b.N} - 2);
  if (r.b.geometry_flag != 0) straight_run(r.b.grid, int64_t{r.b.T} - 2, kNoCounterLimit);
}

}  // namespace

bool read_body(LineReading& r) {
  start_body(r);
  while (!r.in.exhausted()) {
    if (!next_body_keyword(r)) break;
    const Step step = apply_body_keywords(r);
    if (step == Step::kReturn) return false;
    if (step == Step::kLeave) break;
  }
  finish_line(r);
  return true;
}

}  // namespace brevanto

#include "generator/generator_layout.h"

#include <algorithm>

namespace brevanto {
namespace {

// Which cells the plan has given away, to an object or to a code point that
// the placement pass will lay there; which hold approach marks; and where the
// slowdown end boards lie.
class CellPlan {
 public:
  CellPlan(int64_t first, int64_t last)
      : first_(first),
        last_(last),
        taken_(static_cast<size_t>(last) + 1, false),
        marked_(taken_),
        ends_(taken_) {}

  int64_t last() const { return last_; }
  bool open(int64_t c) const { return c >= first_ && c <= last_ && !taken_[index(c)]; }
  bool open_range(int64_t from, int64_t to) const {
    for (int64_t c = from; c <= to; ++c) {
      if (!open(c)) return false;
    }
    return true;
  }
  // Any cell from 0 to the last, also before the first open one.
  void take(int64_t c) { taken_[index(c)] = true; }
  void take_range(int64_t from, int64_t to) {
    for (int64_t c = from; c <= to; ++c) take(c);
  }
  // The first open cell from `c` on; -1 when there is none.
  int64_t first_open(int64_t c) const {
    for (c = std::max(c, first_); c <= last_; ++c) {
      if (!taken_[index(c)]) return c;
    }
    return -1;
  }
  // Approach marks of different objects never share a cell: the build would
  // warn that one replaces the other.
  bool unmarked(int64_t c) const { return c < 0 || c > last_ || !marked_[index(c)]; }
  void mark(int64_t c) {
    if (c >= 0 && c <= last_) marked_[index(c)] = true;
  }
  void mark_end_board(int64_t c) { ends_[index(c)] = true; }
  bool end_board_within(int64_t c, int64_t cells) const {
    for (int64_t i = std::max<int64_t>(0, c - cells); i <= std::min(last_, c + cells); ++i) {
      if (ends_[index(i)]) return true;
    }
    return false;
  }

 private:
  static size_t index(int64_t c) { return static_cast<size_t>(c); }
  int64_t first_, last_;
  std::vector<bool> taken_, marked_, ends_;
};

// An object at position x (a multiple of 50) lies in cell x / 50 + 1.
int32_t object_position(int64_t cell) {
  return static_cast<int32_t>((cell - 1) * 50);
}

constexpr int64_t kFirstObjectCell = 8;  // cell 1 must stay empty for the integrity fields
constexpr int32_t kMostIndicationBoards = 40;
constexpr int32_t kMetresPerStation = 2500;

void plan_stations(ObjectLayout& layout, CellPlan& cells, int32_t length, int32_t count) {
  static constexpr StationPlan kKinds[] = {{0, 26, 300}, {0, 4, 500}, {0, 26, 300}, {0, 11, 500}};
  for (int32_t k = 0; k < count; ++k) {
    StationPlan station = k == 0 ? StationPlan{0, 23, 500} : kKinds[k % 4];
    station.position = static_cast<int32_t>(int64_t{k} * (length / count) / 100 * 100);
    // Types below 25 put a stop marker at the end of the station's extent,
    // and approach marks in the four cells before it.
    if (station.tipo < 25) {
      const int64_t stop = (station.position + station.length / 2) / 50 - 1;
      cells.take(stop);
      for (int64_t j = 1; j <= 4; ++j) cells.mark(stop - j);
    }
    layout.stations.push_back(station);
  }
}

// A board 250 m before each station but the first, the rest spread along.
void plan_indication_boards(ObjectLayout& layout, CellPlan& cells, int32_t count) {
  const auto& stations = layout.stations;
  for (int32_t i = 0; i < count; ++i) {
    const size_t next = static_cast<size_t>(i) + 1;
    const int64_t target = next < stations.size() ? stations[next].position / 50 - 4
                                                  : (i + 1) * cells.last() / (count + 1);
    const int64_t c = cells.first_open(target);
    if (c < 0) continue;
    cells.take(c);
    layout.indication_boards.push_back(object_position(c));
  }
}

void plan_speed_boards(ObjectLayout& layout, CellPlan& cells, Random& random) {
  for (int64_t target = 60; target < cells.last(); target += 100) {
    const int64_t c = cells.first_open(target + random.between(0, 20));
    if (c < 0) break;
    cells.take(c);
    layout.speed_boards.push_back(object_position(c));
  }
}

SlowdownPlan random_slowdown(Random& random) {
  static constexpr int32_t kSpeeds[] = {30, 40, 50, 60, 60, 80, 80, 100, 120, 140};
  SlowdownPlan plan;
  plan.v = kSpeeds[random.between(0, 9)];
  plan.l = 50 * random.between(2, 12);
  plan.f_tt = random.chance(80) ? 1 : 0;
  plan.f_ta = random.chance(75) ? 1 : 0;
  plan.d_v = random.chance(20) ? 2 : 0;
  return plan;
}

// Cells of a slowdown starting in cell s: the warning board 24 cells before
// it with its approach marks, the three windows where code points go ahead of
// the start board, and the stretch to the end board, kept free for the code
// points repeated through it. End boards stay more than 12 cells apart, so
// that the look-ahead after each finds a different signal.
bool slowdown_fits(const CellPlan& cells, const SlowdownPlan& plan, int64_t s) {
  const int64_t w = s - 24;
  const int64_t e = s + plan.l / 50;
  if (!cells.open_range(plan.f_ta != 0 ? w - 4 : w, w)) return false;
  for (int64_t window : {5, 11, 18}) {
    if (!cells.open(s - window)) return false;
  }
  return cells.open_range(s, e) && !cells.end_board_within(e, 12);
}

void take_slowdown(CellPlan& cells, const SlowdownPlan& plan, int64_t s) {
  const int64_t w = s - 24;
  cells.take_range(plan.f_ta != 0 ? w - 4 : w, w);
  for (int64_t window : {5, 11, 18}) cells.take(s - window);
  cells.take_range(s, s + plan.l / 50);
  cells.mark_end_board(s + plan.l / 50);
}

// A slowdown 6 to 16 cells after the last one, or a little further on where
// one fits there.
void plan_slowdowns(ObjectLayout& layout, CellPlan& cells, Random& random) {
  constexpr int64_t kTries = 40;
  int64_t cursor = 22;  // the first start cell lies beyond 1500 m, so every slowdown is warned
  for (;;) {
    SlowdownPlan plan = random_slowdown(random);
    int64_t s = cursor + random.between(6, 16);
    for (int64_t tries = 0; tries < kTries; ++tries, ++s) {
      if (s + plan.l / 50 + 14 > cells.last()) return;
      if (!slowdown_fits(cells, plan, s)) continue;
      take_slowdown(cells, plan, s);
      plan.x = object_position(s);
      layout.slowdowns.push_back(plan);
      break;
    }
    cursor = s;
  }
}

// Every signal keeps the two cells before it free: the placement pass may lay
// a code point in either. Its approach marks lie 2, 4, 6 and 8 cells before it.
bool signal_fits(const CellPlan& cells, int64_t d) {
  if (!cells.open_range(d - 2, d)) return false;
  for (int64_t b = 1; b <= 4; ++b) {
    if (!cells.unmarked(d - 2 * b)) return false;
  }
  return true;
}

void plan_signals(ObjectLayout& layout, CellPlan& cells, Random& random) {
  constexpr int64_t kSearch = 40;
  int64_t cursor = kFirstObjectCell + 2;
  while (cursor < cells.last()) {
    const int64_t target = cursor + random.between(4, 10);
    cursor = target + kSearch;
    for (int64_t d = target; d < target + kSearch; ++d) {
      if (!signal_fits(cells, d)) continue;
      cells.take_range(d - 2, d);
      for (int64_t b = 1; b <= 4; ++b) cells.mark(d - 2 * b);
      layout.signals.push_back(object_position(d));
      cursor = d;
      break;
    }
  }
}

// A code line every 20 km, cab code points and code cuts in turn. Its cell is
// rnd(p / 50), one lower than an object's.
void plan_code_lines(ObjectLayout& layout, CellPlan& cells) {
  int32_t value = 180;
  for (int64_t target = 200; target < cells.last(); target += 400) {
    const int64_t c = cells.first_open(target);
    if (c < 0) break;
    cells.take(c);
    layout.code_lines.push_back({static_cast<int32_t>(c * 50), value});
    value = value == 0 ? 180 : 0;
  }
}

}  // namespace

uint64_t Random::next() {
  // splitmix64
  state_ += 0x9E3779B97F4A7C15ull;
  uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

int32_t Random::between(int32_t lo, int32_t hi) {
  const uint64_t span = static_cast<uint64_t>(int64_t{hi} - lo + 1);
  return static_cast<int32_t>(lo + static_cast<int64_t>(next() % span));
}

ObjectLayout plan_objects(int32_t length, Random& random) {
  ObjectLayout layout;
  CellPlan cells(kFirstObjectCell, length / 50 + 1);
  const int32_t boards = std::min(kMostIndicationBoards, length / kMetresPerStation);
  const int32_t stations = std::min(kStationAndBoardSlots - boards, length / kMetresPerStation);
  plan_stations(layout, cells, length, stations);
  plan_indication_boards(layout, cells, boards);
  plan_speed_boards(layout, cells, random);
  plan_slowdowns(layout, cells, random);
  plan_signals(layout, cells, random);
  plan_code_lines(layout, cells);
  return layout;
}

}  // namespace brevanto

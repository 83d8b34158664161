#pragma once
// The generator's plan of the objects that claim track cells. Every object,
// and every cell the cab-code placement pass will lay a code point in, gets a
// cell of its own, so that the generated scenario builds with no rejection.
#include <cstdint>
#include <vector>

namespace brevanto {

// A small generator of pseudo-random numbers whose sequence is fixed by the
// seed alone, whatever the standard library.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t next();
  // A whole number from lo to hi, both included.
  int32_t between(int32_t lo, int32_t hi);
  bool chance(int32_t percent) { return between(0, 99) < percent; }

 private:
  uint64_t state_;
};

struct StationPlan {
  int32_t position = 0;  // metres, a multiple of 100
  int32_t tipo = 0;
  int32_t length = 0;  // metres, a multiple of 100
};

struct SlowdownPlan {
  int32_t x = 0;  // start, metres
  int32_t v = 0;  // km/h
  int32_t l = 0;  // metres
  int32_t f_tt = 0;
  int32_t f_ta = 0;
  int32_t d_v = 0;
};

struct CodeLinePlan {
  int32_t position = 0;
  int32_t value = 0;  // 180: a cab code point; 0: a code cut
};

struct ObjectLayout {
  std::vector<StationPlan> stations;
  std::vector<int32_t> indication_boards;  // positions, in file order
  std::vector<int32_t> speed_boards;
  std::vector<SlowdownPlan> slowdowns;
  std::vector<int32_t> signals;
  std::vector<CodeLinePlan> code_lines;
};

// Stations and indication boards share the slots 1 to 80 and keep two free
// slots between them.
constexpr int32_t kStationAndBoardSlots = 78;

// Places every object of a line `length` metres long (a multiple of 50).
ObjectLayout plan_objects(int32_t length, Random& random);

}  // namespace brevanto

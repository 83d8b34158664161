#pragma once
#include <cstdint>

namespace brevanto {

// Nearest integer, halves to the even neighbour; every metre-to-cell
// conversion of the system goes through it, always on a real quotient.
int64_t rnd(double x);

// Cell of an object at position x metres: rnd(x / 50 + 1).
int64_t object_cell(int64_t x);

// The metres of cell c as every message names them: an object in it stands
// at (c - 1) x 50 m, the inverse of object_cell; a profile value (speed,
// gradient, adhesion, code line: rnd(x / 50)) starts at c x 50 m.
inline int64_t object_metre(int64_t cell) {
  return (cell - 1) * 50;
}
inline int64_t profile_metre(int64_t cell) {
  return cell * 50;
}

// The smaller of two values, x when they are equal.
inline int64_t minimo(int64_t x, int64_t y) {
  return x <= y ? x : y;
}

}  // namespace brevanto

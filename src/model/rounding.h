#pragma once
#include <cstdint>

namespace brevanto {

// Nearest integer, halves to the even neighbour; every metre-to-cell
// conversion of the system goes through it, always on a real quotient.
int64_t rnd(double x);

// Cell of an object at position x metres: rnd(x / 50 + 1).
int64_t object_cell(int64_t x);

// The smaller of two values, x when they are equal.
inline int64_t minimo(int64_t x, int64_t y) {
  return x <= y ? x : y;
}

}  // namespace brevanto

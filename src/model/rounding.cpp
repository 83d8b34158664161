#include "model/rounding.h"

#include <cmath>

namespace brevanto {

int64_t rnd(double x) {
  // nearbyint follows the default rounding mode, which is to nearest, ties to even.
  return static_cast<int64_t>(std::nearbyint(x));
}

int64_t object_cell(int64_t x) {
  return rnd(static_cast<double>(x) / 50.0 + 1.0);
}

}  // namespace brevanto

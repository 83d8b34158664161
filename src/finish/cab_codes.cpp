#include "finish/cab_codes.h"

namespace brevanto {

void place_cab_codes(Build&) {}  // stub

}  // namespace brevanto

#include "finish/identification.h"

namespace brevanto {

int32_t codice_gara_og(const SlotTable&) {
  return 0;
}  // stub
int32_t codice_gara_st(const SlotTable&) {
  return 0;
}  // stub
void write_integrity(Build&, Console&) {}  // stub

}  // namespace brevanto

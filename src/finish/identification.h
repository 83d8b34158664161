#pragma once
// Integrity markers and identification codes tying the compiled files to the
// scenario's identity.
#include <cstdint>

#include "model/build.h"
#include "platform/console.h"

namespace brevanto {

// Sum of the character codes of the first 25 characters of the identity text.
int32_t codice_gara_og(const SlotTable& slots);
// The same, each code weighted by its position (1 to 25).
int32_t codice_gara_st(const SlotTable& slots);

// Checks that the places are empty (else `errore` with "1250" or "1251") and
// writes the markers 610 and 5121 and the two codes.
void write_integrity(Build& b, Console& console);

}  // namespace brevanto

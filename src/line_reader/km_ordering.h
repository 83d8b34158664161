#pragma once
// The three kilometre reference points, put into the order the simulator
// expects them in slots 81 to 83.
#include "model/build.h"

namespace brevanto {

// Rearranges the triples read for "tre" (slot 81), "due" (82) and "uno" (83)
// among the three slots, whole, then adds 100 to `valore2` of every slot whose
// `valore3` is 1.
void progressive_ordina(Build& b);

}  // namespace brevanto

#pragma once
// A small compiled line for the plan's tests.
#include "finish/encoders.h"
#include "line_reader/geometry.h"
#include "plan/plan.h"

namespace brevanto {

// A line of 2000 m that runs straight along +y, as the geometry file holds
// it, with two stations, a tunnel, a signal and an indication board.
inline Build line_fixture() {
  Build b;
  b.T = 2000 + 7000;
  b.N = b.T / 50;
  b.has_track = true;
  b.track.assign(static_cast<size_t>(b.N) + 1, TrackCell{});
  for (TrackCell& c : b.track) c = TrackCell{.velocita = 18, .pendenza = 100, .aderenza = 100};
  for (size_t c = 10; c < 20; ++c) b.track[c].montagna = 2;
  b.track[9].oggetto = kSignal;
  b.track[12] = TrackCell{.oggetto = kIndicationBoard, .dato1 = 80};
  b.slots[1] = ScenarioSlot{
      .tipo = 23, .valore1 = -250, .valore2 = 250, .valore3 = 0, .testo = "Alpha & <Beta> \"1\""};
  b.slots[2] = ScenarioSlot{
      .tipo = 11, .valore1 = 1500, .valore2 = 2000, .valore3 = 1750, .testo = "Citt\xE0"};
  b.slots[80].testo = "(Stazione  )(Citt\xE0 )(a 250M  )";
  b.slots[kSlotSizes].valore2 = 2000;
  b.slots[kSlotScenery].testo = "Prova";
  b.slots[kSlotCabClock].testo = "P1";
  b.grid.create(b.T);
  set_origin(b.grid);
  straight_run(b.grid, b.T - 2, kNoCounterLimit);  // x 0 and y the metre, up to T - 2
  return b;
}

inline PlanInput input_of(const Build& b) {
  return PlanInput{b.track, b.slots, plan_path(*decode_geometry_file(geometry_file_bytes(b))),
                   {},      {},      {}};
}

}  // namespace brevanto

#pragma once
// The compiled records: what the simulator loads, field by field. These are
// plain data; only the encoders in finish/ turn them into bytes.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace brevanto {

// Kinds of object a track cell can hold (`oggetto`).
enum ObjectKind : uint8_t {
  kFree = 0,
  kSignal = 1,
  kSlowdownEnd = 2,
  kSlowdownStart = 3,
  kSlowdownWarning = 4,
  kSlowdownMark = 5,
  kSpeedBoard = 6,
  kStationStop = 10,
  kTunnelMark = 11,  // lies in a long tunnel but still counts as free
  kCodePoint = 12,
  kCodeCut = 13,
  kIndicationBoard = 14,
};

// One 50 m stretch of line: an object layer and a profile layer.
struct TrackCell {
  uint8_t oggetto = 0;
  int16_t dato1 = 0;
  int16_t dato2 = 0;
  int16_t dato3 = 0;
  int16_t dato4 = 0;
  uint8_t tempo = 0;
  uint8_t preavviso = 0;
  uint8_t montagna = 0;
  uint8_t velocita = 0;
  uint8_t pendenza = 0;
  uint8_t aderenza = 0;
  bool operator==(const TrackCell&) const = default;
};

// Every occupancy test of the system uses this one rule.
inline bool is_free(const TrackCell& cell) {
  return cell.oggetto == kFree || cell.oggetto == kTunnelMark;
}

struct ScenarioSlot {
  uint8_t tipo = 0;
  int32_t valore1 = 0;
  int32_t valore2 = 0;
  int32_t valore3 = 0;
  uint8_t opzione = 0;
  std::string testo;  // Windows-1252 bytes
  int16_t intero1 = 0;
  int16_t intero2 = 0;
  int16_t intero3 = 0;
  int16_t intero4 = 0;
  int16_t intero5 = 0;
  uint8_t segno1 = 0;
  uint8_t segno2 = 0;
  uint8_t segno3 = 0;
  uint8_t segno4 = 0;
  int32_t valore4 = 0;
  bool operator==(const ScenarioSlot&) const = default;
};

constexpr int kSlotCount = 87;  // slots 0 to 86
using SlotTable = std::array<ScenarioSlot, kSlotCount>;

// Slots with fixed roles.
constexpr int kFirstBoardSlot = 80;  // indication board texts grow downwards from here
constexpr int kSlotKmTre = 81;
constexpr int kSlotKmDue = 82;
constexpr int kSlotKmUno = 83;
constexpr int kSlotSizes = 84;     // braked mass, line length, cars
constexpr int kSlotScenery = 85;   // backgrounds, name, integrity fields
constexpr int kSlotCabClock = 86;  // cab repetition, code, sand, clock

// A stretch of the plan computed with one kind of step: the metres from the
// end of the run before it (metre 2 for the first) up to `end` - 1.
struct GeometryRun {
  int64_t end = 0;
  double kappa = 0;  // per metre, 0 for straight steps (every curve class turns)
};

// The plan position of the track at every metre 0 to T. Every metre follows
// from the two before it, so the grid is held as the runs of steps that
// compute it, metre 2 onwards, and the first metre not yet computed: metres 0
// and 1 are the 16-bit origin (0, 0) and (0, 1) once the body starts, metres 2
// to next - 1 are 8-byte reals (recomputed from the runs where they are
// needed: a line of 1,000,000 m would otherwise hold 16 MB of coordinates),
// and every later metre is empty.
struct GeometryGrid {
  bool exists = false;
  int64_t last_metre = 0;   // T
  bool origin_set = false;  // metres 0 and 1 assigned
  int64_t next = 2;         // first metre not yet computed
  std::vector<GeometryRun> runs;

  void create(int64_t t) {
    exists = true;
    last_metre = t;
    origin_set = false;
    next = 2;
    runs.clear();
  }
};

}  // namespace brevanto

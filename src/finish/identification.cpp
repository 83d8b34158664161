#include "finish/identification.h"

#include <string>

#include "platform/cp1252.h"

namespace brevanto {
namespace {

constexpr int kIdentityLength = 25;
// Pads a short code and name to the 25 characters the codes are taken from.
constexpr char kFiller[] = "aabbccddeeffgghhiillmmnnoo";

constexpr int16_t kSlotMarker = 610;
constexpr int16_t kCellMarker = 5121;

// The code, then the name, in lower case, then the filler: first 25 bytes.
std::string identity_text(const SlotTable& slots) {
  std::string text = cp1252_lower(slots[kSlotCabClock].testo + slots[kSlotScenery].testo);
  text += kFiller;
  text.resize(kIdentityLength);
  return text;
}

}  // namespace

int32_t codice_gara_og(const SlotTable& slots) {
  int32_t sum = 0;
  for (unsigned char c : identity_text(slots)) sum += c;
  return sum;
}

int32_t codice_gara_st(const SlotTable& slots) {
  const std::string text = identity_text(slots);
  int32_t sum = 0;
  for (int i = 0; i < kIdentityLength; ++i) {
    sum += static_cast<unsigned char>(text[static_cast<size_t>(i)]) * (i + 1);
  }
  return sum;
}

void write_integrity(Build& b, Console& console) {
  ScenarioSlot& scenery = b.slots[kSlotScenery];
  TrackCell& first = b.track.at(1);
  if (scenery.intero1 != 0 || first.dato1 != 0) errore(console, "1250");
  scenery.intero1 = kSlotMarker;
  first.dato1 = kCellMarker;
  if (scenery.valore4 != 0 || first.dato2 != 0) errore(console, "1251");
  scenery.valore4 = codice_gara_st(b.slots);
  // At most 25 x 255, so the plain code always fits its 16-bit field.
  first.dato2 = static_cast<int16_t>(codice_gara_og(b.slots));
}

}  // namespace brevanto

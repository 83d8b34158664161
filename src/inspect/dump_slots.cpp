/*
 * Dumps the slot table as text or JSON, each slot tagged with a role that slot_roles infers from
 * which slots are filled. In the default text view, a slot with a role is described by
 * slot_in_words, and the others fall back to their non-zero raw fields. With `all`, every slot and
 * every field is written raw. Empty slots are left out unless `all` is set.
 */
#include <cstdio>

#include "inspect/dump.h"
#include "inspect/dump_terms.h"
#include "inspect/json.h"
#include "platform/cp1252.h"

namespace brevanto {
namespace {

bool slot_empty(const ScenarioSlot& s) {
  // A slot counts as empty only when every field equals that of a value-initialised ScenarioSlot.
  return s == ScenarioSlot{};
}

// Stations fill the slots from 1 upwards and board texts from 80 downwards,
// each group without gaps; the slots above 80 have fixed roles.
std::vector<std::string> slot_roles(const SlotTable& slots) {
  std::vector<std::string> roles(kSlotCount);
  int last_station = 0;
  // Example: with slots 1-3 filled and slot 4 empty, slots 1-3 become stations and the walk stops
  // there. The board walk then runs down from kFirstBoardSlot until it meets an empty slot or
  // reaches the last station, so no slot gets both roles.
  while (last_station + 1 <= kFirstBoardSlot && !slot_empty(slots[last_station + 1])) {
    roles[++last_station] = "station";
  }
  for (int i = kFirstBoardSlot; i > last_station && !slot_empty(slots[i]); --i) {
    roles[i] = "board text";
  }
  roles[kSlotKmTre] = "kilometre point tre";
  roles[kSlotKmDue] = "kilometre point due";
  roles[kSlotKmUno] = "kilometre point uno";
  roles[kSlotSizes] = "train and line sizes";
  roles[kSlotScenery] = "scenery and name";
  roles[kSlotCabClock] = "cab signalling, clock and code";
  return roles;
}

std::string time_of_day(int32_t seconds) {
  if (seconds < 0) return "negative";
  char buf[32];
  // Hours are not wrapped: 90061 s gives "25:01:01".
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return buf;
}

void text_field(std::ostream& out, const char* name, int64_t value, bool always) {
  // Zero fields are left out unless `always` is set, which keeps the default view short.
  if (value != 0 || always) out << ' ' << name << ' ' << value;
}

void text_slot(std::ostream& out, const ScenarioSlot& s, bool station, bool always) {
  text_field(out, "tipo", s.tipo, always);
  text_field(out, "valore1", s.valore1, always);
  text_field(out, "valore2", s.valore2, always);
  text_field(out, "valore3", s.valore3, always);
  text_field(out, "opzione", s.opzione, always);
  // The text is converted from Windows-1252 to UTF-8 and quoted, so spaces or quotes inside it do
  // not run into the next field.
  if (!s.testo.empty() || always) out << " testo " << json_quote(cp1252_to_utf8(s.testo));
  text_field(out, "intero1", s.intero1, always);
  text_field(out, "intero2", s.intero2, always);
  text_field(out, "intero3", s.intero3, always);
  text_field(out, "intero4", s.intero4, always);
  text_field(out, "intero5", s.intero5, always);
  text_field(out, "segno1", s.segno1, always);
  text_field(out, "segno2", s.segno2, always);
  text_field(out, "segno3", s.segno3, always);
  text_field(out, "segno4", s.segno4, always);
  text_field(out, "valore4", s.valore4, always);
  // Only a station's valore4 is also shown as a time of day, e.g. 25260 as 07:01:00.
  if (station && (s.valore4 != 0 || always)) out << " (" << time_of_day(s.valore4) << ')';
}

void json_slot(JsonWriter& json, const ScenarioSlot& s) {
  // Unlike the text view, this writes every field even when it is zero, so each JSON slot object
  // has the same members.
  json.member("tipo", s.tipo);
  json.member("valore1", s.valore1);
  json.member("valore2", s.valore2);
  json.member("valore3", s.valore3);
  json.member("opzione", s.opzione);
  json.member("testo", cp1252_to_utf8(s.testo));
  json.member("intero1", s.intero1);
  json.member("intero2", s.intero2);
  json.member("intero3", s.intero3);
  json.member("intero4", s.intero4);
  json.member("intero5", s.intero5);
  json.member("segno1", s.segno1);
  json.member("segno2", s.segno2);
  json.member("segno3", s.segno3);
  json.member("segno4", s.segno4);
  json.member("valore4", s.valore4);
}

}  // namespace

void dump_slots(const SlotTable& slots, const DumpOptions& options, std::ostream& out) {
  const std::vector<std::string> roles = slot_roles(slots);
  if (!options.json) {
    out << "slot file: " << kSlotCount << " slots, 0 to " << kSlotCount - 1 << '\n';
    for (int i = 0; i < kSlotCount; ++i) {
      if (!options.all && slot_empty(slots[i])) continue;
      out << "slot " << i;
      if (!roles[i].empty()) out << " (" << roles[i] << ')';
      out << ':';
      // With `all`, slot_in_words is skipped so that every field prints raw. An empty result, as
      // for a slot with no role, also falls back to the raw fields.
      const std::string words = options.all ? "" : slot_in_words(slots, i, roles[i]);
      if (words.empty()) {
        text_slot(out, slots[i], roles[i] == "station", options.all);
      } else {
        out << ' ' << words;
      }
      out << '\n';
    }
    return;
  }
  JsonWriter json(out);
  json.begin_object();
  json.member("file", "slot");
  json.key("slots");
  json.begin_array();
  for (int i = 0; i < kSlotCount; ++i) {
    if (!options.all && slot_empty(slots[i])) continue;
    json.begin_object();
    json.member("slot", i);
    // A slot with no role gets an empty string here rather than a missing member.
    json.member("role", roles[i]);
    json_slot(json, slots[i]);
    json.end_object();
  }
  json.end_array();
  json.end_object();
}

}  // namespace brevanto

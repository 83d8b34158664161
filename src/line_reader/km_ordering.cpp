#include "line_reader/km_ordering.h"

#include <array>
#include <optional>

namespace brevanto {
namespace {

struct Triple {
  int32_t first = 0;
  int32_t second = 0;
  int32_t third = 0;
};

Triple triple_of(const ScenarioSlot& s) {
  return Triple{s.valore1, s.valore2, s.valore3};
}

void store(ScenarioSlot& s, const Triple& t) {
  s.valore1 = t.first;
  s.valore2 = t.second;
  s.valore3 = t.third;
}

using Order = std::array<Triple, 3>;  // for slots 81, 82, 83

// `lead` first, then `one` before `other` only when its first value is
// larger (a tie puts `other` first).
Order lead_with(const Triple& lead, const Triple& one, const Triple& other) {
  return one.first > other.first ? Order{lead, one, other} : Order{lead, other, one};
}

// Largest first value first; a shared largest value leaves no order at all.
std::optional<Order> order_by_first(const Triple& t, const Triple& d, const Triple& u) {
  if (t.first > d.first && t.first > u.first) return lead_with(t, d, u);
  if (d.first > t.first && d.first > u.first) return lead_with(d, t, u);
  if (u.first > t.first && u.first > d.first) return lead_with(u, t, d);
  return std::nullopt;
}

// With no first values to go by, the first point with a positive second
// value leads, "uno" before "due" before "tre".
std::optional<Order> order_by_second(const Triple& t, const Triple& d, const Triple& u) {
  if (u.second > 0) return Order{u, d, t};
  if (d.second > 0) return Order{d, t, u};
  if (t.second > 0) return Order{t, d, u};
  return std::nullopt;
}

}  // namespace

void progressive_ordina(Build& b) {
  const Triple t = triple_of(b.slots[kSlotKmTre]);
  const Triple d = triple_of(b.slots[kSlotKmDue]);
  const Triple u = triple_of(b.slots[kSlotKmUno]);
  // The sum is taken exactly: first values that cancel out count as none.
  const int64_t sum = int64_t{t.first} + d.first + u.first;
  const std::optional<Order> order = sum != 0 ? order_by_first(t, d, u) : order_by_second(t, d, u);
  const Order out = order.value_or(Order{});
  for (size_t i = 0; i < out.size(); ++i) store(b.slots[kSlotKmTre + i], out[i]);
  for (int s = kSlotKmTre; s <= kSlotKmUno; ++s) {
    ScenarioSlot& slot = b.slots[static_cast<size_t>(s)];
    if (slot.valore3 == 1) slot.valore2 = fit_i32(int64_t{slot.valore2} + 100);
  }
}

}  // namespace brevanto

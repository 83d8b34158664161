#include "service_reader/service_reading.h"

namespace brevanto {
void reject_entry(Build& b, const ServiceReading& r, int32_t code) {
  reject(b, code);
  b.status.source = Source::kServiceDescription;
  b.status.line = r.keyword_line;
}

void reject_entry_at(Build& b, const ServiceReading& r, int32_t code, int32_t position) {
  reject_at(b, code, position);
  b.status.source = Source::kServiceDescription;
  b.status.line = r.keyword_line;
}

bool on_track(Build& b, const ServiceReading& r, int32_t position, int32_t reach) {
  // Exact: (position + reach) / 50 > N as a real quotient.
  if (int64_t{position} + reach <= int64_t{50} * b.N) return true;
  reject_entry_at(b, r, kOutOfRange, position);
  return false;
}

}  // namespace brevanto

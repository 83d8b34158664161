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

void ApproachMarks::lay(Build& b, int64_t cell, uint8_t value) {
  uint8_t& mark = reading_cell(b, cell).preavviso;
  if (mark != 0 && mark != value) overwritten_.push_back(cell);
  mark = value;
}

void ApproachMarks::warn_overwritten(Build& b, std::string_view object) const {
  if (overwritten_.empty()) return;
  std::string cells;
  for (int64_t cell : overwritten_) cells += (cells.empty() ? "" : ", ") + std::to_string(cell);
  warn(b, "the approach marks of this " + std::string(object) +
              " replace those of another object in cells " + cells);
}

bool on_track(Build& b, const ServiceReading& r, int32_t position, int32_t reach) {
  // Exact: (position + reach) / 50 > N as a real quotient.
  if (int64_t{position} + reach <= int64_t{50} * b.N) return true;
  reject_entry_at(b, r, kOutOfRange, position);
  return false;
}

}  // namespace brevanto

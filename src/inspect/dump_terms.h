#pragma once
// The fields of the track and slot files in an author's words: what each
// value means, with the field it came from, so that a dump reads without the
// format's tables.
#include <cstdint>
#include <string>
#include <vector>

#include "model/records.h"

namespace brevanto {

// "cells 3-4 (150-250 m)": profile cells as the metres of line they cover.
std::string cells_in_metres(size_t first, size_t last);

// "speed limit 90 km/h (velocita 18), level (pendenza 100), ...".
std::string profile_in_words(const TrackCell& c);

// The object layer of cell i: what stands there, its values, and the
// approach marks and integrity fields it carries; "" when it holds none.
std::string objects_in_words(const std::vector<TrackCell>& cells, size_t i);

// What slot i holds; `role` as slot_roles names it ("station", "board text").
std::string slot_in_words(const SlotTable& slots, int i, const std::string& role);

}  // namespace brevanto

#pragma once
// Windows-1252, the 8-bit code page of every text the system writes or reads.
#include <optional>
#include <string>
#include <string_view>

namespace brevanto {

// UTF-8 to Windows-1252 bytes; nothing when the text is not valid UTF-8 or
// holds a character that Windows-1252 lacks.
std::optional<std::string> utf8_to_cp1252(std::string_view utf8);

// Windows-1252 bytes to UTF-8 (the five unassigned bytes map to U+FFFD).
std::string cp1252_to_utf8(std::string_view bytes);

// Lower case in Windows-1252: ASCII letters and the capitals À to Þ (but ×),
// Š, Œ, Ž and Ÿ become their small forms.
std::string cp1252_lower(std::string_view bytes);

}  // namespace brevanto

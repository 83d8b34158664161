#pragma once
// The text sources a diagnostic may point into, as the build read them
// (Windows-1252 bytes), under the names diagnostics give them.
#include <string>
#include <string_view>
#include <vector>

namespace brevanto {

struct SourceText {
  std::string file;  // as shown in diagnostics
  std::string bytes;
};

using SourceTexts = std::vector<SourceText>;

// The bytes of `file`, or nullptr when they are not at hand.
const std::string* find_source(const SourceTexts& sources, std::string_view file);

// Line `line` (from 1) of `bytes`, without its line end; empty past the end.
std::string_view source_line(std::string_view bytes, int32_t line);

}  // namespace brevanto

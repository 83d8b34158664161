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
  // Where each line begins (line 1 at index 0), once index_lines ran: a
  // large file under many diagnostics is not scanned again for each.
  std::vector<size_t> line_starts = {};
};

using SourceTexts = std::vector<SourceText>;

void index_lines(SourceText& source);

// The bytes of `file`, or nullptr when they are not at hand.
const std::string* find_source(const SourceTexts& sources, std::string_view file);
const SourceText* find_text(const SourceTexts& sources, std::string_view file);

// Line `line` (from 1), without its line end; empty past the end. Lines end
// as the field stream counts them: CR LF, LF or CR.
std::string_view source_line(std::string_view bytes, int32_t line);
std::string_view source_line(const SourceText& source, int32_t line);

}  // namespace brevanto

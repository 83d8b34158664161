/*
 * Finds source texts by the name diagnostics give them and cuts single lines out of their bytes. A
 * text indexed by index_lines gives any line straight from its recorded start, while the
 * string_view overload scans from the first byte on each call; both end a line at CR LF, LF or a
 * lone CR.
 */
#include "authoring/source_texts.h"

namespace brevanto {

// A linear search: when two texts share a name, the first one in the vector is returned.
const SourceText* find_text(const SourceTexts& sources, std::string_view file) {
  for (const SourceText& source : sources) {
    if (source.file == file) return &source;
  }
  return nullptr;
}

const std::string* find_source(const SourceTexts& sources, std::string_view file) {
  const SourceText* source = find_text(sources, file);
  return source ? &source->bytes : nullptr;
}

void index_lines(SourceText& source) {
  const std::string& b = source.bytes;
  source.line_starts.assign(1, 0);
  for (size_t i = 0; i < b.size(); ++i) {
    // A CR directly followed by LF starts no line; the LF after it does, so CR LF counts once:
    // "a\r\nb" gives starts 0 and 3.
    if (b[i] == '\n' || (b[i] == '\r' && (i + 1 >= b.size() || b[i + 1] != '\n'))) {
      source.line_starts.push_back(i + 1);
    }
  }
}

std::string_view source_line(const SourceText& source, int32_t line) {
  // A text that index_lines never ran on falls back to scanning its bytes.
  if (source.line_starts.empty()) return source_line(source.bytes, line);
  if (line < 1 || static_cast<size_t>(line) > source.line_starts.size()) return {};
  const std::string_view bytes = source.bytes;
  const size_t start = source.line_starts[static_cast<size_t>(line - 1)];
  const size_t end = bytes.find_first_of("\r\n", start);
  return bytes.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

std::string_view source_line(std::string_view bytes, int32_t line) {
  size_t start = 0;
  for (int32_t n = 1; n < line; ++n) {
    const size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) return {};
    // Steps over two bytes for CR LF and one for LF or a lone CR, matching the line starts
    // index_lines records.
    start = end + (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1);
  }
  if (start > bytes.size()) return {};
  const size_t end = bytes.find_first_of("\r\n", start);
  return bytes.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

}  // namespace brevanto

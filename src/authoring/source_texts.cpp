#include "authoring/source_texts.h"

namespace brevanto {

const std::string* find_source(const SourceTexts& sources, std::string_view file) {
  for (const SourceText& source : sources) {
    if (source.file == file) return &source.bytes;
  }
  return nullptr;
}

// Lines end as the field stream counts them: CR LF, LF or CR.
std::string_view source_line(std::string_view bytes, int32_t line) {
  size_t start = 0;
  for (int32_t n = 1; n < line; ++n) {
    const size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) return {};
    start = end + (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1);
  }
  if (start > bytes.size()) return {};
  const size_t end = bytes.find_first_of("\r\n", start);
  return bytes.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

}  // namespace brevanto

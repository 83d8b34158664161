#include "lsp/text.h"

#include <optional>

#include "platform/cp1252.h"

namespace brevanto::lsp {
namespace {

// The length of the UTF-8 sequence that starts with `lead` (1 for a stray
// continuation byte or a byte no sequence starts with).
size_t sequence_length(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC2) return 2;
  return 1;
}

// The UTF-8 character at `i`: its length in bytes, and whether it is whole.
struct Character {
  size_t length = 1;
  bool valid = true;
};

Character character_at(std::string_view s, size_t i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  if (lead < 0x80) return {};
  const size_t length = sequence_length(lead);
  if (length == 1 || i + length > s.size()) return {1, false};
  for (size_t k = 1; k < length; ++k) {
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return {1, false};
  }
  return {length, true};
}

bool is_line_end(char c) {
  return c == '\n' || c == '\r';
}

// The offset just past the line end at `i` (CR LF counts as one).
size_t past_line_end(std::string_view s, size_t i) {
  return (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ? i + 2 : i + 1;
}

}  // namespace

size_t offset_of(std::string_view utf8, Position position) {
  size_t i = 0;
  for (int64_t line = 0; line < position.line; ++line) {
    while (i < utf8.size() && !is_line_end(utf8[i])) ++i;
    if (i == utf8.size()) return i;
    i = past_line_end(utf8, i);
  }
  int64_t units = 0;
  while (i < utf8.size() && !is_line_end(utf8[i]) && units < position.character) {
    const Character c = character_at(utf8, i);
    units += c.length == 4 ? 2 : 1;  // a character beyond the BMP is a surrogate pair
    i += c.length;
  }
  return i;
}

void replace_range(std::string& utf8, const Range& range, std::string_view new_text) {
  const size_t start = offset_of(utf8, range.start);
  const size_t end = std::max(start, offset_of(utf8, range.end));
  utf8.replace(start, end - start, new_text);
}

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size();) {
    if (!is_line_end(text[i])) {
      ++i;
      continue;
    }
    lines.push_back(text.substr(start, i - start));
    i = start = past_line_end(text, i);
  }
  lines.push_back(text.substr(start));
  return lines;
}

CodePageText to_code_page(std::string_view utf8) {
  CodePageText out;
  out.bytes.reserve(utf8.size());
  Position at;
  for (size_t i = 0; i < utf8.size();) {
    if (is_line_end(utf8[i])) {
      const size_t next = past_line_end(utf8, i);
      out.bytes.append(utf8.substr(i, next - i));
      i = next;
      ++at.line;
      at.character = 0;
      continue;
    }
    if (static_cast<unsigned char>(utf8[i]) < 0x80) {  // the usual case, kept fast
      out.bytes.push_back(utf8[i++]);
      ++at.character;
      continue;
    }
    const Character c = character_at(utf8, i);
    std::optional<std::string> byte;
    if (c.valid) byte = utf8_to_cp1252(utf8.substr(i, c.length));
    if (byte) {
      out.bytes += *byte;
    } else {
      out.unwritable.push_back(at);
      // Two "?" for a surrogate pair keep columns and character positions equal.
      out.bytes.append(c.length == 4 ? "??" : "?");
    }
    at.character += c.length == 4 ? 2 : 1;
    i += c.length;
  }
  return out;
}

}  // namespace brevanto::lsp

/*
 * Converts UTF-8 text to Windows-1252 by decoding each sequence and mapping its code point to one
 * byte, failing the whole text at the first bad sequence or unmapped character; the reverse maps
 * each byte through the same table.
 */
#include "platform/cp1252.h"

#include <array>
#include <cstdint>

namespace brevanto {
namespace {

// Code points of bytes 0x80 to 0x9F; 0 where the byte is unassigned.
constexpr std::array<char32_t, 32> kHigh{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Below 0x80 and from 0xA0 to 0xFF the byte equals the code point, so only the 32 code points in
// between need the table search.
std::optional<unsigned char> encode(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
  for (size_t i = 0; i < kHigh.size(); ++i) {
    if (kHigh[i] != 0 && kHigh[i] == cp) return static_cast<unsigned char>(0x80 + i);
  }
  return std::nullopt;
}

// Length of the UTF-8 sequence a lead byte starts; 0 for a byte that cannot lead.
int sequence_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  // The top bits of the lead give the length: 110xxxxx two, 1110xxxx three, 11110xxx four;
  // continuation bytes 10xxxxxx and bytes from 0xF8 up yield 0.
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 0;
}

// Decodes one UTF-8 sequence at `i`; nothing when it is malformed.
std::optional<char32_t> decode(std::string_view s, size_t& i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  const int length = sequence_length(lead);
  if (length == 0 || i + static_cast<size_t>(length) > s.size()) return std::nullopt;
  // Keeps the lead's payload bits, since 0x7F >> 2 is 0x1F for two bytes; bytes C3 A9 give 3, then
  // (3 << 6) | 0x29 = 0xE9.
  char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (next & 0x3F);
  }
  static constexpr std::array<char32_t, 5> kMin{0, 0, 0x80, 0x800, 0x10000};
  // Rejects overlong forms (C0 80 decodes to 0, below the two-byte minimum 0x80), values past
  // U+10FFFF and surrogates.
  if (cp < kMin[static_cast<size_t>(length)] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    return std::nullopt;
  }
  i += static_cast<size_t>(length);
  return cp;
}

void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::optional<std::string> utf8_to_cp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const std::optional<char32_t> cp = decode(utf8, i);
    if (!cp) return std::nullopt;
    const std::optional<unsigned char> byte = encode(*cp);
    if (!byte) return std::nullopt;
    out += static_cast<char>(*byte);
  }
  return out;
}

std::string cp1252_to_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    char32_t cp = b;
    if (b >= 0x80 && b < 0xA0) cp = kHigh[b - 0x80] ? kHigh[b - 0x80] : 0xFFFD;
    append_utf8(out, cp);
  }
  return out;
}

std::string cp1252_lower(std::string_view bytes) {
  std::string out(bytes);
  for (char& c : out) {
    const auto b = static_cast<unsigned char>(c);
    // Capitals sit 0x20 below their small forms, so 0xC9 becomes 0xE9; 0xD7 is left as is.
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7)) {
      c = static_cast<char>(b + 0x20);
    } else if (b == 0x8A || b == 0x8C || b == 0x8E) {  // Š Œ Ž
      c = static_cast<char>(b + 0x10);
    } else if (b == 0x9F) {  // Ÿ
      c = static_cast<char>(0xFF);
    }
  }
  return out;
}

}  // namespace brevanto

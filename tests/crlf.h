#pragma once
#include <string>
#include <string_view>

namespace brevanto {

// A text with CR LF line ends, as text sources are written.
inline std::string crlf(std::string_view lf_text) {
  std::string out;
  for (char c : lf_text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace brevanto

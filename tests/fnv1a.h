#pragma once
#include <cstdint>
#include <string_view>

namespace brevanto {

// 64-bit FNV-1a: pins every byte of a file in one number.
inline uint64_t fnv1a(std::string_view bytes) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

}  // namespace brevanto

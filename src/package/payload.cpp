/*
 * Builds and reads the tail that a scenario package appends to its installer image.
 * encode_package_tail lays the six texts end to end and records each length in a Trailer. It then
 * checksums the payload together with the version and lengths, and appends those fields, the
 * checksum and the magic. Reading runs the other way: decode_trailer parses the fixed-size
 * trailer, texts_of_payload cuts the payload by its recorded lengths, and package_checksum
 * recomputes the value for comparison. Every integer is written least significant byte first.
 */
#include "package/payload.h"

#include <zlib.h>

#include <stdexcept>

namespace brevanto {
namespace {

void put_u32(std::string& out, uint32_t value) {
  // Low byte first: 0x01020304 appends the bytes 04 03 02 01.
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

uint32_t get_u32(std::string_view bytes, size_t at) {
  uint32_t value = 0;
  // Walks from byte at+3 down to at, so it inverts put_u32; the caller must supply four bytes from
  // at.
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// The version and the lengths: the part of the trailer the checksum covers.
std::string trailer_fields(const Trailer& trailer) {
  std::string out;
  put_u32(out, trailer.version);
  for (uint32_t length : trailer.text_lengths) put_u32(out, length);
  return out;
}

uint32_t crc32_of(uint32_t crc, std::string_view bytes) {
  return static_cast<uint32_t>(
      crc32_z(crc, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

}  // namespace

uint32_t package_checksum(std::string_view payload, const Trailer& trailer) {
  // Starts from zlib's initial CRC, then continues into the trailer fields, so one CRC covers
  // both.
  const uint32_t crc = crc32_of(static_cast<uint32_t>(crc32_z(0, Z_NULL, 0)), payload);
  return crc32_of(crc, trailer_fields(trailer));
}

std::string encode_package_tail(const ScenarioTexts& texts) {
  std::string payload;
  Trailer trailer;
  for (size_t i = 0; i < kScenarioTextKinds.size(); ++i) {
    const std::string_view text = texts.*kScenarioTextKinds[i].text;
    // The bound is checked before the narrowing below, so a length never wraps when stored as u32.
    if (text.size() > kMaxPackageText) throw std::length_error("scenario text too long");
    trailer.text_lengths[i] = static_cast<uint32_t>(text.size());
    payload += text;
  }
  // Computed before the fields are appended; the checksum field itself is not in trailer_fields.
  trailer.checksum = package_checksum(payload, trailer);
  payload += trailer_fields(trailer);
  put_u32(payload, trailer.checksum);
  payload += kPackageMagic;
  return payload;
}

bool decode_trailer(std::string_view bytes, Trailer& trailer) {
  // Offsets: version at 0, six lengths at 4 to 27, checksum at 28, magic at 32; the version is
  // read, not checked.
  if (bytes.size() != kTrailerSize || bytes.substr(kTrailerSize - 8) != kPackageMagic) return false;
  trailer.version = get_u32(bytes, 0);
  for (size_t i = 0; i < 6; ++i) trailer.text_lengths[i] = get_u32(bytes, 4 + 4 * i);
  trailer.checksum = get_u32(bytes, 28);
  return true;
}

ScenarioTexts texts_of_payload(std::string_view payload, const Trailer& trailer) {
  ScenarioTexts texts;
  size_t at = 0;
  for (size_t i = 0; i < kScenarioTextKinds.size(); ++i) {
    // Each text starts where the previous one ended; the views point into payload, which must
    // outlive them.
    texts.*kScenarioTextKinds[i].text = payload.substr(at, trailer.text_lengths[i]);
    at += trailer.text_lengths[i];
  }
  return texts;
}

}  // namespace brevanto

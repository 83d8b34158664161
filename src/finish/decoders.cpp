#include "finish/decoders.h"

#include <bit>
#include <cstdint>

namespace brevanto {
namespace {

// Reads little-endian fields from a byte string; `ok` turns false on any
// read past the end.
class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
  bool ok() const { return ok_; }
  bool done() const { return pos_ == bytes_.size(); }
  uint64_t unsigned_le(int width) {
    if (bytes_.size() - pos_ < static_cast<size_t>(width)) {
      ok_ = false;
      pos_ = bytes_.size();
      return 0;
    }
    uint64_t value = 0;
    for (int i = 0; i < width; ++i) {
      value |= uint64_t{static_cast<unsigned char>(bytes_[pos_++])} << (8 * i);
    }
    return value;
  }
  uint8_t u8() { return static_cast<uint8_t>(unsigned_le(1)); }
  int16_t i16() { return static_cast<int16_t>(static_cast<uint16_t>(unsigned_le(2))); }
  uint16_t u16() { return static_cast<uint16_t>(unsigned_le(2)); }
  int32_t i32() { return static_cast<int32_t>(static_cast<uint32_t>(unsigned_le(4))); }
  double f64() { return std::bit_cast<double>(unsigned_le(8)); }
  std::string text(size_t n) {
    if (bytes_.size() - pos_ < n) {
      ok_ = false;
      pos_ = bytes_.size();
      return {};
    }
    std::string s(bytes_.substr(pos_, n));
    pos_ += n;
    return s;
  }

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
  bool ok_ = true;
};

TrackCell read_cell(ByteReader& in) {
  TrackCell c;
  c.oggetto = in.u8();
  c.dato1 = in.i16();
  c.dato2 = in.i16();
  c.dato3 = in.i16();
  c.dato4 = in.i16();
  c.tempo = in.u8();
  c.preavviso = in.u8();
  c.montagna = in.u8();
  c.velocita = in.u8();
  c.pendenza = in.u8();
  c.aderenza = in.u8();
  return c;
}

ScenarioSlot read_slot(ByteReader& in) {
  ScenarioSlot s;
  s.tipo = in.u8();
  s.valore1 = in.i32();
  s.valore2 = in.i32();
  s.valore3 = in.i32();
  s.opzione = in.u8();
  s.testo = in.text(in.u16());
  s.intero1 = in.i16();
  s.intero2 = in.i16();
  s.intero3 = in.i16();
  s.intero4 = in.i16();
  s.intero5 = in.i16();
  s.segno1 = in.u8();
  s.segno2 = in.u8();
  s.segno3 = in.u8();
  s.segno4 = in.u8();
  s.valore4 = in.i32();
  return s;
}

std::optional<GeometryElement> read_element(ByteReader& in) {
  switch (in.u16()) {
    case 0:
      return GeometryElement{};
    case 2:
      return GeometryElement{GeometryElement::kInteger, static_cast<double>(in.i16())};
    case 5:
      return GeometryElement{GeometryElement::kReal, in.f64()};
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<std::vector<TrackCell>> decode_track_file(std::string_view bytes) {
  if (bytes.size() % 15 != 0) return std::nullopt;
  std::vector<TrackCell> cells(bytes.size() / 15);
  ByteReader in(bytes);
  for (TrackCell& cell : cells) cell = read_cell(in);
  return cells;
}

std::optional<SlotTable> decode_slot_file(std::string_view bytes) {
  SlotTable slots;
  ByteReader in(bytes);
  for (ScenarioSlot& slot : slots) slot = read_slot(in);
  if (!in.ok() || !in.done()) return std::nullopt;
  return slots;
}

std::optional<GeometryFile> decode_geometry_file(std::string_view bytes) {
  std::vector<GeometryElement> all;
  ByteReader in(bytes);
  while (!in.done()) {
    std::optional<GeometryElement> element = read_element(in);
    if (!element || !in.ok()) return std::nullopt;
    all.push_back(*element);
  }
  if (all.size() % 2 != 0) return std::nullopt;
  const auto half = static_cast<std::ptrdiff_t>(all.size() / 2);
  return GeometryFile{{all.begin(), all.begin() + half}, {all.begin() + half, all.end()}};
}

}  // namespace brevanto

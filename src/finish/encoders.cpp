#include "finish/encoders.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>

namespace brevanto {
namespace {

// Collects the bytes of one file in a fixed buffer and hands them on in big
// pieces: a geometry file runs to tens of megabytes, and a call through
// OutputFile for every field would dominate the build.
class ByteWriter {
 public:
  explicit ByteWriter(OutputFile& out) : out_(out), buffer_(new char[kChunk]) {}
  ByteWriter(const ByteWriter&) = delete;
  ByteWriter& operator=(const ByteWriter&) = delete;

  void u8(uint8_t v) {
    if (size_ == kChunk) flush();
    buffer_[size_++] = static_cast<char>(v);
  }
  void u16(uint16_t v) {
    u8(static_cast<uint8_t>(v));
    u8(static_cast<uint8_t>(v >> 8));
  }
  void i16(int16_t v) { u16(static_cast<uint16_t>(v)); }
  void u32(uint32_t v) {
    u16(static_cast<uint16_t>(v));
    u16(static_cast<uint16_t>(v >> 16));
  }
  void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
  void f64(double v) {
    const uint64_t bits = std::bit_cast<uint64_t>(v);
    u32(static_cast<uint32_t>(bits));
    u32(static_cast<uint32_t>(bits >> 32));
  }
  void bytes(std::string_view s) {
    while (!s.empty()) {
      if (size_ == kChunk) flush();
      const size_t n = std::min(s.size(), kChunk - size_);
      std::copy_n(s.data(), n, buffer_.get() + size_);
      size_ += n;
      s.remove_prefix(n);
    }
  }
  // Must be called once the last field is in.
  void flush() {
    if (size_ != 0) out_.write(std::string_view(buffer_.get(), size_));
    size_ = 0;
  }

 private:
  static constexpr size_t kChunk = 64 * 1024;
  OutputFile& out_;
  std::unique_ptr<char[]> buffer_;
  size_t size_ = 0;
};

class StringOutput : public OutputFile {
 public:
  void write(std::string_view bytes) override { text.append(bytes); }
  std::string text;
};

void put_cell(ByteWriter& w, const TrackCell& c) {
  w.u8(c.oggetto);
  w.i16(c.dato1);
  w.i16(c.dato2);
  w.i16(c.dato3);
  w.i16(c.dato4);
  w.u8(c.tempo);
  w.u8(c.preavviso);
  w.u8(c.montagna);
  w.u8(c.velocita);
  w.u8(c.pendenza);
  w.u8(c.aderenza);
}

// A text is a 16-bit byte count and the bytes. The readers refuse a longer
// text, so the clamp only keeps the file self-consistent should one slip by.
void put_text(ByteWriter& w, const std::string& text) {
  const size_t n = std::min<size_t>(text.size(), std::numeric_limits<uint16_t>::max());
  w.u16(static_cast<uint16_t>(n));
  w.bytes(std::string_view(text).substr(0, n));
}

void put_slot(ByteWriter& w, const ScenarioSlot& s) {
  w.u8(s.tipo);
  w.i32(s.valore1);
  w.i32(s.valore2);
  w.i32(s.valore3);
  w.u8(s.opzione);
  put_text(w, s.testo);
  w.i16(s.intero1);
  w.i16(s.intero2);
  w.i16(s.intero3);
  w.i16(s.intero4);
  w.i16(s.intero5);
  w.u8(s.segno1);
  w.u8(s.segno2);
  w.u8(s.segno3);
  w.u8(s.segno4);
  w.i32(s.valore4);
}

// Tags of the grid's variant elements.
constexpr uint16_t kEmpty = 0;
constexpr uint16_t kInteger = 2;
constexpr uint16_t kReal = 5;

// One coordinate for every metre: the 16-bit origin, the computed reals, and
// empty elements for the metres the line reader never reached.
void put_coordinate(ByteWriter& w, const GeometryGrid& g, const std::vector<double>& column,
                    int16_t at_metre_one) {
  const int64_t last = g.last_metre;
  const int64_t computed_end = std::clamp<int64_t>(g.next, 2, last + 1);
  for (int64_t m = 0; m <= last; ++m) {
    if (m <= 1 && g.origin_set) {
      w.u16(kInteger);
      w.i16(m == 0 ? 0 : at_metre_one);
    } else if (m >= 2 && m < computed_end) {
      w.u16(kReal);
      w.f64(column[static_cast<size_t>(m)]);
    } else {
      w.u16(kEmpty);
    }
  }
}

template <typename Encode>
std::string to_bytes(const Build& b, Encode encode) {
  StringOutput out;
  encode(b, out);
  return std::move(out.text);
}

}  // namespace

void encode_track_file(const Build& b, OutputFile& out) {
  ByteWriter w(out);
  for (const TrackCell& c : b.track) put_cell(w, c);
  w.flush();
}

void encode_slot_file(const Build& b, OutputFile& out) {
  ByteWriter w(out);
  for (const ScenarioSlot& s : b.slots) put_slot(w, s);
  w.flush();
}

void encode_geometry_file(const Build& b, OutputFile& out) {
  const GeometryGrid& g = b.grid;
  if (!g.exists) return;
  ByteWriter w(out);
  put_coordinate(w, g, g.x, 0);  // metre 1 lies at x = 0 ...
  put_coordinate(w, g, g.y, 1);  // ... and y = 1
  w.flush();
}

std::string track_file_bytes(const Build& b) {
  return to_bytes(b, encode_track_file);
}
std::string slot_file_bytes(const Build& b) {
  return to_bytes(b, encode_slot_file);
}
std::string geometry_file_bytes(const Build& b) {
  return to_bytes(b, encode_geometry_file);
}

}  // namespace brevanto

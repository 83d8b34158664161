#include "finish/encoders.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>

namespace brevanto {
namespace {

// An unsigned value as its bytes, least significant first, whatever the
// byte order of the machine.
template <typename Unsigned>
void store_le(char* at, Unsigned v) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(at, &v, sizeof v);  // one store: the bytes are already in that order
  } else {
    for (size_t i = 0; i < sizeof(Unsigned); ++i) at[i] = static_cast<char>(v >> (8 * i));
  }
}

// Collects the bytes of one file in a fixed buffer and hands them on in big
// pieces: a geometry file runs to tens of megabytes, and a call through
// OutputFile for every field would dominate the build.
class ByteWriter {
 public:
  explicit ByteWriter(OutputFile& out) : out_(out), buffer_(new char[kChunk]) {}
  ByteWriter(const ByteWriter&) = delete;
  ByteWriter& operator=(const ByteWriter&) = delete;

  void u8(uint8_t v) { store_le(claim(1), v); }
  void u16(uint16_t v) { store_le(claim(2), v); }
  void i16(int16_t v) { u16(static_cast<uint16_t>(v)); }
  void u32(uint32_t v) { store_le(claim(4), v); }
  void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
  // `count` records of `size` bytes each, record i written by put(at, i):
  // as many at a time as the buffer holds, so that the loop keeps its place
  // in a register rather than in the writer.
  template <typename Put>
  void records(int64_t count, size_t size, Put put) {
    for (int64_t i = 0; i < count;) {
      if (kChunk - size_ < size) flush();
      const int64_t n = std::min<int64_t>(count - i, static_cast<int64_t>((kChunk - size_) / size));
      char* at = buffer_.get() + size_;
      for (int64_t k = 0; k < n; ++k, at += size) put(at, i + k);
      size_ += static_cast<size_t>(n) * size;
      i += n;
    }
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
  // Room for the next n bytes (n far below the chunk), handing the buffer on
  // first when they would not fit.
  char* claim(size_t n) {
    if (kChunk - size_ < n) flush();
    char* at = buffer_.get() + size_;
    size_ += n;
    return at;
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
  for (int64_t m = 0; m <= std::min<int64_t>(1, last); ++m) {
    if (g.origin_set) {
      w.u16(kInteger);
      w.i16(m == 0 ? 0 : at_metre_one);
    } else {
      w.u16(kEmpty);
    }
  }
  const double* value = column.data() + 2;
  w.records(computed_end - 2, 10, [value](char* at, int64_t i) {
    store_le(at, kReal);
    store_le(at + 2, std::bit_cast<uint64_t>(value[i]));
  });
  for (int64_t m = std::max<int64_t>(2, computed_end); m <= last; ++m) w.u16(kEmpty);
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

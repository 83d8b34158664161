#include "finish/encoders.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "line_reader/geometry.h"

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

// Collects the bytes of one file, or of one part of a file that starts at a
// given offset, in a fixed buffer and hands them on in big pieces: a geometry
// file runs to tens of megabytes, and a call through OutputFile for every
// field would dominate the build.
class ByteWriter {
 public:
  explicit ByteWriter(OutputFile& out) : out_(out), buffer_(new char[kChunk]) {}
  ByteWriter(OutputFile& out, uint64_t offset) : ByteWriter(out) { offset_ = offset; }
  ByteWriter(const ByteWriter&) = delete;
  ByteWriter& operator=(const ByteWriter&) = delete;

  void u8(uint8_t v) { store_le(claim(1), v); }
  void u16(uint16_t v) { store_le(claim(2), v); }
  void i16(int16_t v) { u16(static_cast<uint16_t>(v)); }
  void u32(uint32_t v) { store_le(claim(4), v); }
  void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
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
  // Room for up to `count` records of `size` bytes each (size far below the
  // chunk): where they go and how many fit before the buffer is handed on, at
  // least one.
  std::pair<char*, int64_t> claim_records(size_t size, int64_t count) {
    if (kChunk - size_ < size) flush();
    const int64_t n = std::min(count, static_cast<int64_t>((kChunk - size_) / size));
    char* at = buffer_.get() + size_;
    size_ += static_cast<size_t>(n) * size;
    return {at, n};
  }
  // Must be called once the last field is in.
  void flush() {
    const std::string_view piece(buffer_.get(), size_);
    if (size_ != 0 && offset_) {
      out_.write_at(*offset_, piece);
      *offset_ += size_;
    } else if (size_ != 0) {
      out_.write(piece);
    }
    size_ = 0;
  }

 private:
  static constexpr size_t kChunk = 64 * 1024;
  OutputFile& out_;
  std::unique_ptr<char[]> buffer_;
  size_t size_ = 0;
  std::optional<uint64_t> offset_;  // where the next piece goes, for a part of a file
};

class StringOutput : public OutputFile {
 public:
  void write(std::string_view bytes) override { text.append(bytes); }
  void write_at(uint64_t offset, std::string_view bytes) override {
    const size_t end = static_cast<size_t>(offset) + bytes.size();
    if (text.size() < end) text.resize(end, '\0');
    text.replace(static_cast<size_t>(offset), bytes.size(), bytes);
  }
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

// Metres 0 and 1 of one coordinate: the 16-bit origin once the body started.
void put_origin(ByteWriter& w, const GeometryGrid& g, int16_t at_metre_one) {
  for (int64_t m = 0; m <= std::min<int64_t>(1, g.last_metre); ++m) {
    if (g.origin_set) {
      w.u16(kInteger);
      w.i16(m == 0 ? 0 : at_metre_one);
    } else {
      w.u16(kEmpty);
    }
  }
}

void put_reals(ByteWriter& w, const double* values, int64_t count) {
  while (count > 0) {
    const auto [at, n] = w.claim_records(10, count);
    for (int64_t i = 0; i < n; ++i) {
      store_le(at + 10 * i, kReal);
      store_le(at + 10 * i + 2, std::bit_cast<uint64_t>(values[i]));
    }
    values += n;
    count -= n;
  }
}

// The bytes of one coordinate: its origin, `reals` computed metres and empty
// elements up to metre T.
uint64_t coordinate_size(const GeometryGrid& g, int64_t reals) {
  const int64_t origin = std::min<int64_t>(1, g.last_metre) + 1;
  const int64_t empty = g.last_metre + 1 - origin - reals;
  return static_cast<uint64_t>(origin * (g.origin_set ? 4 : 2) + reals * 10 + empty * 2);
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

// Both coordinates come from one walk over the plan, each written into its
// own half of the file as the walk goes: the plan is computed only once and
// never held whole.
void encode_geometry_file(const Build& b, OutputFile& out) {
  const GeometryGrid& g = b.grid;
  if (!g.exists) return;
  const int64_t reals = g.runs.empty() ? 0 : g.runs.back().end - 2;  // metres the walk gives
  ByteWriter xs(out, 0);
  ByteWriter ys(out, coordinate_size(g, reals));
  // Metre 1 lies at x = 0 and y = 1.
  put_origin(xs, g, 0);
  put_origin(ys, g, 1);
  int64_t next = 2;
  walk_grid(g, [&](const double* x, const double* y, int64_t count) {
    put_reals(xs, x, count);
    put_reals(ys, y, count);
    next += count;
  });
  for (; next <= g.last_metre; ++next) {
    xs.u16(kEmpty);
    ys.u16(kEmpty);
  }
  xs.flush();
  ys.flush();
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

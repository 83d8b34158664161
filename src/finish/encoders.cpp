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

#include "finish/piece_writer.h"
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
// field would dominate the build. The system takes pieces that start at a
// multiple of their size faster than others, so a part that starts elsewhere
// hands on a shorter first piece.
class ByteWriter {
 public:
  // Pieces of 256 KiB cost the system noticeably less per byte than 64 KiB
  // ones; two buffers of this size still sit in the cache.
  static constexpr size_t kChunk = 256 * 1024;

  explicit ByteWriter(OutputFile& out) : out_(out), buffer_(new char[kChunk]) {}
  // A part of a file that starts at `offset`, its pieces written by `pipe`
  // when given.
  ByteWriter(OutputFile& out, uint64_t offset, PieceWriter* pipe)
      : out_(out), offset_(offset), pipe_(pipe) {
    if (!pipe_) buffer_.reset(new char[kChunk]);
    limit_ = kChunk - offset % kChunk;
  }
  ByteWriter(const ByteWriter&) = delete;
  ByteWriter& operator=(const ByteWriter&) = delete;

  void u8(uint8_t v) { store_le(claim(1), v); }
  void u16(uint16_t v) { store_le(claim(2), v); }
  void i16(int16_t v) { u16(static_cast<uint16_t>(v)); }
  void u32(uint32_t v) { store_le(claim(4), v); }
  void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
  void bytes(std::string_view s) {
    while (!s.empty()) {
      if (size_ == limit_) flush();
      ensure_buffer();
      const size_t n = std::min(s.size(), limit_ - size_);
      std::copy_n(s.data(), n, buffer_.get() + size_);
      size_ += n;
      s.remove_prefix(n);
    }
  }
  // Room for the next n bytes (n far below the chunk), handing the buffer on
  // first when they would not fit.
  char* claim(size_t n) {
    if (limit_ - size_ < n) flush();
    ensure_buffer();
    char* at = buffer_.get() + size_;
    size_ += n;
    return at;
  }
  // How many records of `size` bytes (far below the chunk) fit before the
  // buffer is handed on, at least one; they go to cursor(), and advance()
  // takes them in.
  int64_t room(size_t size) {
    if (limit_ - size_ < size) flush();
    ensure_buffer();
    return static_cast<int64_t>((limit_ - size_) / size);
  }
  char* cursor() { return buffer_.get() + size_; }
  void advance(size_t n) { size_ += n; }
  // Must be called once the last field is in.
  void flush() {
    const std::string_view piece(buffer_.get(), size_);
    if (size_ != 0 && pipe_) {
      pipe_->put(offset_, std::move(buffer_), size_);
      *offset_ += size_;
    } else if (size_ != 0 && offset_) {
      out_.write_at(*offset_, piece);
      *offset_ += size_;
    } else if (size_ != 0) {
      out_.write(piece);
    }
    size_ = 0;
    limit_ = kChunk;
  }

 private:
  // A piece handed to the other thread takes its buffer with it.
  void ensure_buffer() {
    if (!buffer_) buffer_ = pipe_->buffer();
  }

  OutputFile& out_;
  std::unique_ptr<char[]> buffer_;
  size_t size_ = 0;
  size_t limit_ = kChunk;           // bytes the piece being collected may hold
  std::optional<uint64_t> offset_;  // where the next piece goes, for a part of a file
  PieceWriter* pipe_ = nullptr;     // writes the pieces on another thread, when given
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

// One record at a time: a line of 1,000,000 m has some 20,000 cells.
void put_cell(ByteWriter& w, const TrackCell& c) {
  char* at = w.claim(15);
  store_le(at, c.oggetto);
  store_le(at + 1, static_cast<uint16_t>(c.dato1));
  store_le(at + 3, static_cast<uint16_t>(c.dato2));
  store_le(at + 5, static_cast<uint16_t>(c.dato3));
  store_le(at + 7, static_cast<uint16_t>(c.dato4));
  store_le(at + 9, c.tempo);
  store_le(at + 10, c.preavviso);
  store_le(at + 11, c.montagna);
  store_le(at + 12, c.velocita);
  store_le(at + 13, c.pendenza);
  store_le(at + 14, c.aderenza);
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
// Geometry files with halves above this many bytes are written on a second thread.
constexpr uint64_t kThreadedFrom = 4 * ByteWriter::kChunk;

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

// Metres of one run, `count` of them, straight on or turned, each written to
// both halves as it is computed: the stores go on while the next metre waits
// for the one before it.
// The plan is copied in and out, so that it stays in registers meanwhile.
template <typename Step>
void put_steps(PlanStep& plan, char* x, char* y, int64_t count, Step step) {
  PlanStep p = plan;
  for (int64_t i = 0; i < count; ++i, x += 10, y += 10) {
    step(p);
    store_le(x, kReal);
    store_le(x + 2, std::bit_cast<uint64_t>(p.x1));
    store_le(y, kReal);
    store_le(y + 2, std::bit_cast<uint64_t>(p.y1));
  }
  plan = p;
}

// The computed metres of the plan, from metre 2 on; returns how many.
int64_t put_plan(ByteWriter& xs, ByteWriter& ys, const GeometryGrid& g) {
  PlanStep plan;
  int64_t metre = 2;
  for (const GeometryRun& run : g.runs) {
    while (metre < run.end) {
      // Both halves fill alike, so what fits in one fits in the other.
      const int64_t n = std::min({run.end - metre, xs.room(10), ys.room(10)});
      const double kappa = run.kappa;
      if (kappa == 0) {
        put_steps(plan, xs.cursor(), ys.cursor(), n, [](PlanStep& p) { p.straight(); });
      } else {
        put_steps(plan, xs.cursor(), ys.cursor(), n, [kappa](PlanStep& p) { p.turned(kappa); });
      }
      xs.advance(static_cast<size_t>(n) * 10);
      ys.advance(static_cast<size_t>(n) * 10);
      metre += n;
    }
  }
  return metre - 2;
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
  const uint64_t half = coordinate_size(g, reals);
  // A second thread pays for itself only where writing takes a while.
  std::optional<PieceWriter> pipe;
  if (half > kThreadedFrom) pipe.emplace(out, ByteWriter::kChunk);
  PieceWriter* writer = pipe ? &*pipe : nullptr;
  ByteWriter xs(out, 0, writer);
  ByteWriter ys(out, half, writer);
  // Metre 1 lies at x = 0 and y = 1.
  put_origin(xs, g, 0);
  put_origin(ys, g, 1);
  int64_t next = 2 + put_plan(xs, ys, g);
  for (; next <= g.last_metre; ++next) {
    xs.u16(kEmpty);
    ys.u16(kEmpty);
  }
  xs.flush();
  ys.flush();
  if (pipe) pipe->finish();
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

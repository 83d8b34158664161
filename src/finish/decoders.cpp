/*
 * Decodes the compiled files back into model values and checks that they have the shape a build
 * writes. Track and slot files are read whole through ByteReader, a little-endian reader whose ok
 * flag turns false on a short read: the track file as a run of 15-byte cells, the slot file as a
 * SlotTable that must use up every byte. A geometry file goes through two steps: geometry_layout
 * checks its size and scans both coordinate halves through a buffered Cursor to derive a
 * GeometryLayout, then GeometryReader fetches single elements at the offsets that layout computes,
 * one cached window per coordinate. decode_geometry_file joins both steps over bytes in memory.
 */
#include "finish/decoders.h"

#include <algorithm>
#include <bit>
#include <cmath>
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
    // pos_ never passes the end, so the subtraction cannot wrap; a short read moves pos_ to the
    // end, making every later read fail and return 0 too instead of reading on after a gap.
    if (bytes_.size() - pos_ < static_cast<size_t>(width)) {
      ok_ = false;
      pos_ = bytes_.size();
      return 0;
    }
    uint64_t value = 0;
    for (int i = 0; i < width; ++i) {
      // Byte i is shifted left by 8*i: the bytes 0x34 0x12 give 0x1234.
      value |= uint64_t{static_cast<unsigned char>(bytes_[pos_++])} << (8 * i);
    }
    return value;
  }
  uint8_t u8() { return static_cast<uint8_t>(unsigned_le(1)); }
  // Reading as uint16_t first keeps the sign for the narrowing cast: the bytes FF FF give -1.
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

// One u8, four i16 and six u8 make 15 bytes, the cell size decode_track_file divides by.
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
  // The text is stored with its length in front, as a u16, so slots differ in size and only ok and
  // done can tell whether the file fitted the table.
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

}  // namespace

std::optional<std::vector<TrackCell>> decode_track_file(std::string_view bytes) {
  // The multiple-of-15 check guarantees every read_cell completes, so the reader's ok flag needs
  // no check; empty bytes give an empty vector, not nothing.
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
  // A short file turns ok false and trailing bytes leave done false; either one rejects the whole
  // table.
  if (!in.ok() || !in.done()) return std::nullopt;
  return slots;
}

ReadAt read_at_bytes(std::string_view bytes) {
  // The lambda keeps the view, so the bytes must outlive the returned function. It returns fewer
  // than n bytes near the end and 0 at or past it.
  return [bytes](uint64_t offset, char* data, size_t n) -> size_t {
    if (offset >= bytes.size()) return 0;
    const std::string_view part = bytes.substr(static_cast<size_t>(offset), n);
    std::copy(part.begin(), part.end(), data);
    return part.size();
  };
}

// Only the listed kinds pass; the first cell holding any other kind is named by its index.
std::optional<std::string> track_cells_problem(const std::vector<TrackCell>& cells) {
  for (size_t i = 0; i < cells.size(); ++i) {
    switch (cells[i].oggetto) {
      case kFree:
      case kSignal:
      case kSlowdownEnd:
      case kSlowdownStart:
      case kSlowdownWarning:
      case kSlowdownMark:
      case kSpeedBoard:
      case kStationStop:
      case kTunnelMark:
      case kCodePoint:
      case kCodeCut:
      case kIndicationBoard:
        continue;
      default:
        return "cell " + std::to_string(i) + " holds an object of kind " +
               std::to_string(cells[i].oggetto) + " (oggetto), which no build writes";
    }
  }
  return std::nullopt;
}

std::optional<std::string> track_file_problem(uint64_t size) {
  if (size % 15 != 0) {
    return "its size, " + std::to_string(size) + " bytes, is not a multiple of 15";
  }
  const uint64_t cells = size / 15;
  // The byte size gives the cell count, which is the last cell index plus one: 30 bytes make 2
  // cells.
  if (cells < kLeastLastCell + 1 || cells > kMostLastCell + 1) {
    return "it holds " + std::to_string(cells) + " cells; a build writes " +
           std::to_string(kLeastLastCell + 1) + " to " + std::to_string(kMostLastCell + 1);
  }
  return std::nullopt;
}

// Size of one coordinate half. Without an origin each metre is a 2-byte empty tag. With one,
// metres 0 and 1 are integers of 4 bytes (tag and value), each real takes 10 (tag and double) and
// each remaining metre 2: last_metre 9 with 3 reals gives 8 + 30 + 2*(10-2-3) = 48.
uint64_t GeometryLayout::half_bytes() const {
  const auto metres = static_cast<uint64_t>(last_metre + 1);
  if (!origin) return 2 * metres;
  return 8 + 10 * static_cast<uint64_t>(reals) + 2 * (metres - 2 - static_cast<uint64_t>(reals));
}

// With an origin, metres 0 and 1 are integers, the next `reals` metres are reals and every later
// metre is empty.
GeometryElement::Kind GeometryLayout::kind(int64_t metre) const {
  if (!origin) return GeometryElement::kEmpty;
  if (metre < 2) return GeometryElement::kInteger;
  return metre < 2 + reals ? GeometryElement::kReal : GeometryElement::kEmpty;
}

// Offset of the element's tag; the y coordinate adds a whole half first. With last_metre 9 and 3
// reals, metre 4 of y lies at 48 + 8 + 10*2 = 76.
uint64_t GeometryLayout::offset(int64_t metre, int coordinate) const {
  const uint64_t half = coordinate == 0 ? 0 : half_bytes();
  const auto m = static_cast<uint64_t>(metre);
  if (!origin) return half + 2 * m;
  if (m < 2) return half + 4 * m;
  const auto r = static_cast<uint64_t>(reals);
  if (m < 2 + r) return half + 8 + 10 * (m - 2);
  return half + 8 + 10 * r + 2 * (m - 2 - r);
}

namespace {

constexpr size_t kWindowBytes = 1 << 16;
// The tag is the 2-byte value that opens every element.
constexpr uint16_t kTagEmpty = 0, kTagInteger = 2, kTagReal = 5;

uint64_t le(const char* p, int width) {
  uint64_t value = 0;
  for (int i = 0; i < width; ++i) value |= uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
  return value;
}

// Reads a geometry file front to back through one buffer.
class Cursor {
 public:
  Cursor(const ReadAt& read_at, uint64_t size) : read_at_(read_at), size_(size) {}
  uint64_t pos() const { return pos_; }
  uint64_t size() const { return size_; }
  // The next n bytes, or nullptr when the file ends first.
  const char* look(size_t n) {
    // The buffer is refilled from pos_ when the requested bytes lie outside it, then sized to what
    // read_at returned, so a refill near the end of the file leaves it short.
    if (pos_ < start_ || pos_ + n > start_ + buffer_.size()) {
      buffer_.resize(kWindowBytes);
      buffer_.resize(read_at_(pos_, buffer_.data(), buffer_.size()));
      start_ = pos_;
    }
    // Still short after a refill at pos_ means the file ends first; pos_ does not move.
    if (pos_ + n > start_ + buffer_.size()) return nullptr;
    return buffer_.data() + (pos_ - start_);
  }
  void skip(size_t n) { pos_ += n; }

 private:
  // Held by reference: the ReadAt must outlive the Cursor.
  const ReadAt& read_at_;
  uint64_t size_;
  uint64_t pos_ = 0;
  uint64_t start_ = 0;
  std::string buffer_;
};

// What one coordinate of a geometry file holds.
struct Half {
  bool origin = false;
  int16_t origin_values[2] = {0, 0};
  int64_t reals = 0;
  int64_t empties = 0;
  // The two origin metres count whether or not the half has an origin, which keeps both halves
  // comparable in geometry_layout.
  int64_t metres() const { return 2 + reals + empties; }
};

std::string at_byte(uint64_t pos) {
  return "at byte " + std::to_string(pos);
}

std::string misplaced(const Cursor& c, int coordinate, int64_t metre, uint16_t tag) {
  // Indexed by tag; only 0, 2 and 5 have names, so an unknown tag is reported before the table is
  // used.
  const char* names[] = {"an empty element", "", "an integer", "", "", "a real"};
  const std::string where = "metre " + std::to_string(metre) + " of the " +
                            (coordinate == 0 ? "x" : "y") + " coordinate (" + at_byte(c.pos()) +
                            ")";
  if (tag != kTagEmpty && tag != kTagInteger && tag != kTagReal) {
    return where + " has the element type " + std::to_string(tag) +
           "; there are only 0 (empty), 2 (integer) and 5 (real)";
  }
  return where + " is " + names[tag] + ", where a build never writes one";
}

// A coordinate a build computes from lengths and angles is always a finite
// number.
std::optional<std::string> unbuilt_real(const Cursor& c, int coordinate, int64_t metre,
                                        double value) {
  if (std::isfinite(value)) return std::nullopt;
  return "metre " + std::to_string(metre) + " of the " + (coordinate == 0 ? "x" : "y") +
         " coordinate (" + at_byte(c.pos()) + ") is " +
         (std::isnan(value) ? "not a number" : "infinite") + ", which a build never writes";
}

// Reads one coordinate up to `end`, or when `end` is 0, up to the integer
// element that starts the second coordinate. Returns why it is not what a
// build writes, or nothing.
std::optional<std::string> scan_half(Cursor& c, int coordinate, uint64_t end, Half& h) {
  // The tag of metre 0 decides whether this half has an origin; metre 1 must then carry the same
  // tag, integer with an origin and empty without.
  for (int m = 0; m < 2; ++m) {
    const char* tag = c.look(2);
    if (!tag) return "the file ends inside the element " + at_byte(c.pos());
    const auto type = static_cast<uint16_t>(le(tag, 2));
    if (m == 0) h.origin = type == kTagInteger;
    if (type != (h.origin ? kTagInteger : kTagEmpty)) return misplaced(c, coordinate, m, type);
    c.skip(2);
    if (h.origin) {
      const char* value = c.look(2);
      // Two bytes are subtracted so the message points at the tag of the element cut short.
      if (!value) return "the file ends inside the element " + at_byte(c.pos() - 2);
      h.origin_values[m] = static_cast<int16_t>(le(value, 2));
      c.skip(2);
    }
  }
  for (;;) {
    // With an explicit end the half must stop exactly there; a pass beyond it ends in misplaced or
    // in a short read.
    if (end != 0 && c.pos() == end) return std::nullopt;
    if (end == 0 && c.pos() == c.size()) return std::string("the file ends before its second half");
    const char* tag = c.look(2);
    if (!tag) return "the file ends inside the element " + at_byte(c.pos());
    const auto type = static_cast<uint16_t>(le(tag, 2));
    const int64_t metre = h.metres();
    // With no end given, used only for x with an origin, the y half starts at the first integer
    // after at least one empty metre.
    if (type == kTagInteger && end == 0 && h.empties > 0) return std::nullopt;
    // Reals come only with an origin and only before the first empty; a real after an empty is
    // reported as misplaced.
    if (type == kTagReal && h.origin && h.empties == 0) {
      const char* real = c.look(10);
      if (!real) return "the file ends inside the element " + at_byte(c.pos());
      if (auto problem =
              unbuilt_real(c, coordinate, metre, std::bit_cast<double>(le(real + 2, 8)))) {
        return problem;
      }
      c.skip(10);
      ++h.reals;
    } else if (type == kTagEmpty) {
      c.skip(2);
      ++h.empties;
    } else {
      return misplaced(c, coordinate, metre, type);
    }
  }
}

std::string metres_text(const Half& h) {
  return std::to_string(h.metres()) + " metres (" + std::to_string(h.reals) + " reals)";
}

}  // namespace

std::variant<GeometryLayout, std::string> geometry_layout(uint64_t size, const ReadAt& read_at) {
  // Each coordinate needs at least kLeastLastMetre + 1 metres of 2 bytes, hence four bytes per
  // metre for both halves together.
  constexpr uint64_t kLeast = 4 * (kLeastLastMetre + 1);
  if (size < kLeast || size > kMostGeometryFileBytes) {
    return "its size, " + std::to_string(size) + " bytes, is outside the " +
           std::to_string(kLeast) + " to " + std::to_string(kMostGeometryFileBytes) +
           " a build writes";
  }
  Cursor c(read_at, size);
  Half x, y;
  const char* first = c.look(2);
  if (!first) return std::string("the file ends inside its first element");
  // Without an origin every element is empty and the halves are equal; with
  // one, the second half starts at the first integer after the empty metres.
  const bool origin = le(first, 2) == kTagInteger;
  // Without an origin both halves are equal runs of 2-byte empties, so the size must divide by 4.
  if (!origin && size % 4 != 0) {
    return "its size, " + std::to_string(size) + " bytes, does not make two equal halves";
  }
  // Without an origin x ends at half the size; with one, x is scanned until the integer that opens
  // y.
  if (auto problem = scan_half(c, 0, origin ? 0 : size / 2, x)) return *problem;
  // y must end exactly at the end of the file.
  if (auto problem = scan_half(c, 1, size, y)) return *problem;
  if (x.origin != y.origin || x.reals != y.reals || x.empties != y.empties) {
    return "its halves disagree: x holds " + metres_text(x) + ", y " + metres_text(y);
  }
  // The origin must be metre 0 at (0, 0) and metre 1 at (0, 1), read as the x values then the y
  // values.
  if (x.origin && (x.origin_values[0] != 0 || x.origin_values[1] != 0 || y.origin_values[0] != 0 ||
                   y.origin_values[1] != 1)) {
    return std::string("metres 0 and 1 are not the origin a build writes, (0, 0) and (0, 1)");
  }
  // The last two metres must be empty, and the last metre index is the metre count minus one.
  if (x.empties < 2 || x.metres() - 1 < kLeastLastMetre || x.metres() - 1 > kMostLastMetre) {
    return "it holds " + metres_text(x) + " a coordinate; a build writes " +
           std::to_string(kLeastLastMetre + 1) + " to " + std::to_string(kMostLastMetre + 1) +
           ", the last two empty";
  }
  return GeometryLayout{x.metres() - 1, x.origin, x.reals};
}

GeometryReader::GeometryReader(const GeometryLayout& layout, ReadAt read_at)
    : layout_(layout), read_at_(std::move(read_at)) {}

// A window is reloaded starting at the requested offset whenever the bytes asked for lie outside
// it.
const char* GeometryReader::bytes_at(Window& w, uint64_t offset, size_t n) {
  if (offset < w.start || offset + n > w.start + w.bytes.size()) {
    w.bytes.resize(kWindowBytes);
    w.bytes.resize(read_at_(offset, w.bytes.data(), w.bytes.size()));
    w.start = offset;
  }
  // A file that shrank since it was checked reads as zero bytes.
  if (offset + n > w.start + w.bytes.size()) w.bytes.resize(offset + n - w.start, '\0');
  return w.bytes.data() + (offset - w.start);
}

GeometryElement GeometryReader::at(int64_t metre, int coordinate) {
  const GeometryElement::Kind kind = layout_.kind(metre);
  if (kind == GeometryElement::kEmpty) return GeometryElement{};
  // Empty elements never touch the file; the 2 skips the tag to reach the value.
  const char* p = bytes_at(windows_[coordinate], layout_.offset(metre, coordinate) + 2,
                           kind == GeometryElement::kReal ? 8 : 2);
  if (kind == GeometryElement::kInteger) {
    // An integer element holds an int16 and is widened to double.
    return GeometryElement{kind, static_cast<double>(static_cast<int16_t>(le(p, 2)))};
  }
  return GeometryElement{kind, std::bit_cast<double>(le(p, 8))};
}

std::optional<GeometryFile> decode_geometry_file(std::string_view bytes) {
  const ReadAt read_at = read_at_bytes(bytes);
  const auto layout = geometry_layout(bytes.size(), read_at);
  if (!std::holds_alternative<GeometryLayout>(layout)) return std::nullopt;
  // The layout was checked through the same view that read_geometry then reads from.
  return read_geometry(std::get<GeometryLayout>(layout), read_at);
}

// Fills every metre of both coordinates. Reading x and y in turn would reload one shared window at
// each step, since the halves lie far apart; each coordinate keeps a window of its own.
GeometryFile read_geometry(const GeometryLayout& g, const ReadAt& read_at) {
  GeometryReader reader(g, read_at);
  GeometryFile file;
  file.x.resize(static_cast<size_t>(g.last_metre + 1));
  file.y.resize(file.x.size());
  for (int64_t m = 0; m <= g.last_metre; ++m) {
    file.x[static_cast<size_t>(m)] = reader.at(m, 0);
    file.y[static_cast<size_t>(m)] = reader.at(m, 1);
  }
  return file;
}

}  // namespace brevanto

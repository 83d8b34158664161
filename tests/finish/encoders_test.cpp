#include "finish/encoders.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "finish/decoders.h"
#include "line_reader/geometry.h"
#include "platform/memory_file_system.h"

namespace brevanto {
namespace {

uint64_t le(const std::string& s, size_t offset, size_t width) {
  uint64_t v = 0;
  for (size_t i = 0; i < width; ++i) {
    v |= uint64_t{static_cast<unsigned char>(s.at(offset + i))} << (8 * i);
  }
  return v;
}
uint8_t u8(const std::string& s, size_t o) {
  return static_cast<uint8_t>(le(s, o, 1));
}
uint16_t u16(const std::string& s, size_t o) {
  return static_cast<uint16_t>(le(s, o, 2));
}
int16_t i16(const std::string& s, size_t o) {
  return static_cast<int16_t>(le(s, o, 2));
}
int32_t i32(const std::string& s, size_t o) {
  return static_cast<int32_t>(le(s, o, 4));
}
double f64(const std::string& s, size_t o) {
  return std::bit_cast<double>(le(s, o, 8));
}

// A build sized for a line of `length` metres, as the line reader sizes it.
Build sized(int32_t length) {
  Build b;
  b.has_track = true;
  b.N = (length + 7000) / 50;
  b.T = length + 7000;
  b.track.assign(static_cast<size_t>(b.N) + 1, TrackCell{});
  b.grid.create(b.T);
  return b;
}

// The grid as the line reader leaves it when it reaches the end of the line:
// a curve, then straight on.
void complete(GeometryGrid& g) {
  set_origin(g);
  turned_run(g, 100, 0.001, kNoCounterLimit);
  straight_run(g, g.last_metre - 2, kNoCounterLimit);
}

TEST(TrackFile, FifteenBytesACellInFieldOrder) {
  Build b = sized(10000);
  TrackCell& c = b.track[340];
  c = TrackCell{.oggetto = 12,
                .dato1 = -2,
                .dato2 = 0x1234,
                .dato3 = -32768,
                .dato4 = 32767,
                .tempo = 101,
                .preavviso = 255,
                .montagna = 2,
                .velocita = 30,
                .pendenza = 100,
                .aderenza = 7};
  const std::string bytes = track_file_bytes(b);
  ASSERT_EQ(bytes.size(), 5115u);
  const size_t o = 340 * 15;
  EXPECT_EQ(u8(bytes, o), 12);
  EXPECT_EQ(bytes.substr(o + 1, 8), std::string("\xFE\xFF\x34\x12\x00\x80\xFF\x7F", 8));
  EXPECT_EQ(bytes.substr(o + 9), std::string("\x65\xFF\x02\x1E\x64\x07", 6));
  EXPECT_EQ(bytes.substr(0, o), std::string(o, '\0'));
}

TEST(SlotFile, RecordsFollowEachOtherWithTheirTexts) {
  Build b = sized(10000);
  b.slots[kSlotScenery].testo = "Brevanto";
  b.slots[kSlotCabClock].testo = "L47100";
  EXPECT_EQ(slot_file_bytes(b).size(), 2972u);

  ScenarioSlot& s = b.slots[kSlotScenery];
  s.tipo = 200;
  s.valore1 = -1;
  s.valore2 = 10000;
  s.valore3 = -70000;
  s.opzione = 9;
  s.intero1 = 610;
  s.intero2 = -3;
  s.intero5 = 5;
  s.segno1 = 1;
  s.segno4 = 255;
  s.valore4 = 33289;
  const std::string bytes = slot_file_bytes(b);
  const size_t o = 85 * 34;
  EXPECT_EQ(u8(bytes, o), 200);
  EXPECT_EQ(i32(bytes, o + 1), -1);
  EXPECT_EQ(bytes.substr(o + 1, 4), "\xFF\xFF\xFF\xFF");
  EXPECT_EQ(i32(bytes, o + 5), 10000);
  EXPECT_EQ(i32(bytes, o + 9), -70000);
  EXPECT_EQ(u8(bytes, o + 13), 9);
  EXPECT_EQ(u16(bytes, o + 14), 8);
  EXPECT_EQ(bytes.substr(o + 16, 8), "Brevanto");
  EXPECT_EQ(i16(bytes, o + 24), 610);
  EXPECT_EQ(i16(bytes, o + 26), -3);
  EXPECT_EQ(i16(bytes, o + 32), 5);
  EXPECT_EQ(u8(bytes, o + 34), 1);
  EXPECT_EQ(u8(bytes, o + 37), 255);
  EXPECT_EQ(i32(bytes, o + 38), 33289);
  // Slot 86 follows directly, its text after the same 14 bytes of numbers.
  EXPECT_EQ(u16(bytes, o + 42 + 14), 6);
  EXPECT_EQ(bytes.substr(o + 42 + 16, 6), "L47100");
  EXPECT_EQ(bytes.size(), o + 42 + 40);
}

TEST(GeometryFile, TagsAndHalves) {
  Build b = sized(0);
  b.grid.create(10);
  set_origin(b.grid);
  // Metres 2 to 4 computed, 5 to 10 not reached. A sharp turn, so that the
  // values are easy to follow: (-1.5, 2), (-4.5, 0.75), (-5.625, -5).
  turned_run(b.grid, 4, -1.5, kNoCounterLimit);
  const std::string bytes = geometry_file_bytes(b);
  const size_t half = 4 + 4 + 3 * 10 + 6 * 2;
  ASSERT_EQ(bytes.size(), 2 * half);
  for (size_t h : {size_t{0}, half}) {
    EXPECT_EQ(u16(bytes, h), 2);
    EXPECT_EQ(i16(bytes, h + 2), 0);
    EXPECT_EQ(u16(bytes, h + 4), 2);
    EXPECT_EQ(i16(bytes, h + 6), h == 0 ? 0 : 1);  // metre 1 lies at (0, 1)
    for (size_t m = 0; m < 3; ++m) EXPECT_EQ(u16(bytes, h + 8 + 10 * m), 5);
    for (size_t m = 0; m < 6; ++m) EXPECT_EQ(u16(bytes, h + 38 + 2 * m), 0);
  }
  EXPECT_EQ(bytes.substr(10, 8), std::string("\0\0\0\0\0\0\xF8\xBF", 8));  // -1.5
  EXPECT_EQ(f64(bytes, half + 8 + 2 * 10 + 2), -5.0);

  b.grid.create(10);  // the reader stopped before the body: all empty
  EXPECT_EQ(geometry_file_bytes(b), std::string(2 * 11 * 2, '\0'));
}

TEST(GeometryFile, CompletedGridSizeAndLastComputedMetre) {
  Build b = sized(10000);
  complete(b.grid);
  const std::string bytes = geometry_file_bytes(b);
  ASSERT_EQ(bytes.size(), 339964u);
  const size_t half = bytes.size() / 2;
  const size_t last = 8 + 10 * (16998 - 2);  // metre 16998, the last computed
  const GridColumns c = grid_columns(b.grid);
  ASSERT_NE(c.x[16998], c.y[16998]);
  EXPECT_EQ(u16(bytes, last), 5);
  EXPECT_EQ(f64(bytes, last + 2), c.x[16998]);
  EXPECT_EQ(u16(bytes, half + last), 5);
  EXPECT_EQ(f64(bytes, half + last + 2), c.y[16998]);
  EXPECT_EQ(bytes.substr(half - 4, 4), std::string(4, '\0'));  // metres 16999 and 17000
  EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string(4, '\0'));
}

// The bytes reach the file in large pieces, not field by field.
TEST(GeometryFile, WrittenInLargePieces) {
  struct Counting : OutputFile {
    size_t calls = 0, total = 0;
    void write(std::string_view bytes) override {
      ++calls;
      total += bytes.size();
    }
    void write_at(uint64_t, std::string_view bytes) override { write(bytes); }
  } out;
  Build b = sized(10000);
  complete(b.grid);
  encode_geometry_file(b, out);
  EXPECT_EQ(out.total, 339964u);
  EXPECT_LE(out.calls, 6u);
}

// A long line's geometry is written on a second thread while the plan is
// computed: every element must still land in its place, and a failed write
// must come back as the writer's error.
TEST(GeometryFile, ALongLineWrittenOnASecondThread) {
  Build b = sized(300000);
  set_origin(b.grid);
  straight_run(b.grid, 1000, kNoCounterLimit);
  turned_run(b.grid, 150000, -0.0002, kNoCounterLimit);
  straight_run(b.grid, b.grid.last_metre - 2, kNoCounterLimit);
  MemoryFileSystem fs;
  fs.write("/g", [&](OutputFile& out) { encode_geometry_file(b, out); });
  const std::optional<GeometryFile> file = decode_geometry_file(fs.files().at("/g"));
  ASSERT_TRUE(file);
  const GridColumns c = grid_columns(b.grid);
  ASSERT_EQ(file->x.size(), c.x.size());
  for (size_t m = 2; m + 2 < c.x.size(); ++m) {
    ASSERT_EQ(file->x[m].kind, GeometryElement::kReal) << m;
    ASSERT_EQ(std::bit_cast<uint64_t>(file->x[m].value), std::bit_cast<uint64_t>(c.x[m])) << m;
    ASSERT_EQ(std::bit_cast<uint64_t>(file->y[m].value), std::bit_cast<uint64_t>(c.y[m])) << m;
  }
  EXPECT_EQ(file->y.back().kind, GeometryElement::kEmpty);

  fs.set_space(1 << 20);  // the disk fills up a third of the way through
  EXPECT_THROW(fs.write("/h", [&](OutputFile& out) { encode_geometry_file(b, out); }), FileError);
  EXPECT_EQ(fs.files().count("/h"), 0u);
}

}  // namespace
}  // namespace brevanto

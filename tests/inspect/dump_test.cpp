// The inspection of the three compiled files, written by the encoders, read
// back as text and JSON.
#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <limits>
#include <random>
#include <sstream>

#include "finish/encoders.h"
#include "inspect/dump.h"
#include "inspect/dump_terms.h"
#include "line_reader/geometry.h"
#include "tool/json_check.h"

namespace brevanto {
namespace {

using testing_json::is_json;

// Runs dump_compiled with the JSON and "all" flags, expects an empty problem string (the file was
// accepted) and returns the written text.
std::string dump(const std::string& name, const std::string& bytes, bool json, bool all) {
  std::ostringstream out;
  const std::string problem = dump_compiled(name, bytes, DumpOptions{json, all}, out);
  EXPECT_EQ(problem, "") << name;
  return out.str();
}

// Each search restarts one character after the last match, so overlapping matches are counted too.
size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t i = text.find(what); i != std::string::npos; i = text.find(what, i + 1)) ++n;
  return n;
}

// The fewest cells a build writes (a line of 0 m): a profile over cells 0 to
// 5 with a tunnel and a slope, the integrity fields in cell 1, an approach
// mark and a signal; the rest empty.
Build track_fixture() {
  Build b;
  // The dump reports this track as 141 cells, 0 to 140.
  b.track.assign(kLeastLastCell + 1, TrackCell{});
  for (size_t c = 0; c < 6; ++c) {
    // In the dump, velocita 18 appears as 90 km/h, pendenza 100 as level and 97 as gradient -3, so
    // pendenza is shown less 100.
    b.track[c].velocita = 18;
    b.track[c].pendenza = 100;
    b.track[c].aderenza = 100;
  }
  // A tunnel on cells 3 and 4 only splits the profile into the three runs 0-2, 3-4 and 5.
  b.track[3].montagna = b.track[4].montagna = 2;
  b.track[5].pendenza = 97;
  // The values write_integrity would leave: the marker in dato1 and a plain code in dato2.
  b.track[1].dato1 = 5121;
  b.track[1].dato2 = -77;
  // The signal sits one cell on, in cell 3, not where a mark 81 counts to, so the dump says
  // nothing stands at this mark's place.
  b.track[2].preavviso = 81;
  b.track[3].oggetto = kSignal;
  // By the expected text, dato1 42 splits into s1 4 and d1 2; the next test shows dato2 11
  // becoming s2 1 and d2 1, and dato4 18 rather than 8 giving rapp 1 instead of 0.
  b.track[3].dato1 = 42;
  b.track[3].dato4 = 8;
  b.track[3].tempo = 255;
  return b;
}

TEST(DumpTrack, TextListsProfileRunsAndNonEmptyObjectCells) {
  // The empty cells 6 to 140 appear in neither list. Profile cells span C x 50 m, so cell 3 starts
  // at 150 m, while an object in cell C stands at (C - 1) x 50 m, so cell 3 is at 100 m.
  EXPECT_EQ(dump("S_C.dat", track_file_bytes(track_fixture()), false, false),
            "track file: 141 cells, 0 to 140; cell C is the 50 m from C x 50 m, and an object at "
            "X m stands in cell X / 50 + 1\n"
            "profile, runs of equal cells:\n"
            "  cells 0-2 (0-150 m): speed limit 90 km/h (velocita 18), level (pendenza 100), "
            "adhesion 100 (aderenza)\n"
            "  cells 3-4 (150-250 m): speed limit 90 km/h (velocita 18), level (pendenza 100), "
            "adhesion 100 (aderenza), tunnel of type 2 (montagna)\n"
            "  cell 5 (250-300 m): speed limit 90 km/h (velocita 18), gradient -3 (pendenza 97), "
            "adhesion 100 (aderenza)\n"
            "objects and approach marks (cell C holds the object of an entry at (C - 1) x 50 m):\n"
            "  cell 1 (0 m): integrity marker 5121 (dato1), plain identification code -77 (dato2)\n"
            "  cell 2 (50 m): approach mark 81 with nothing at its place (preavviso)\n"
            "  cell 3 (100 m): signal, as its line gives them: sx 2, values s1 4 s2 0 s3 0; dx 2, "
            "values d1 2 d2 0 d3 0; rapp 0; tempo 255 (dato1 42 dato2 0 dato3 0 dato4 8 tempo "
            "255)\n");
}

// Each kind of object in words, and the approach marks told apart by what
// stands where they count to: a signal with sx 2 and dx 2 marks its cells
// with 81 to 84, as a station stop does.
TEST(DumpTrack, ObjectsInAnAuthorsWords) {
  // objects_in_words is asked about one cell at a time, and a cell with no object or mark gives an
  // empty string.
  std::vector<TrackCell> cells(40);
  cells[10] = TrackCell{.oggetto = kSignal, .dato1 = 42, .dato2 = 11, .dato3 = 11, .dato4 = 18};
  // A signal's first mark lies two cells before it, but a station stop's lies one cell before it,
  // as the next pair shows.
  cells[8].preavviso = 81;  // 2 cells before the signal: its first mark
  cells[20] = TrackCell{.oggetto = kStationStop, .dato1 = 3};
  cells[19].preavviso = 81;  // 1 cell before the stop: its first mark
  // By the expected text, dato1 1812 gives 1812 / 20 = 90 for s side a and a remainder of 12,
  // times 5, for 60 on d side a; 1800 gives 90 with nothing left over, so b and c are 90 on the s
  // side and 0 on the d side.
  cells[25] = TrackCell{
      .oggetto = kSpeedBoard, .dato1 = 90 * 20 + 60 / 5, .dato2 = 1800, .dato3 = 1800, .dato4 = 21};
  cells[30] = TrackCell{.oggetto = kSlowdownStart, .dato1 = 30, .dato3 = 1};
  cells[31] = TrackCell{.oggetto = kCodePoint, .dato1 = 180};
  cells[32] = TrackCell{.oggetto = kIndicationBoard, .dato1 = 79};
  // objects_in_words still describes an unknown kind rather than refusing it.
  cells[33] = TrackCell{.oggetto = 99};
  const std::pair<size_t, const char*> cases[] = {
      {8, "cell 8 (350 m): approach mark 1 of the signal in cell 10 (preavviso 81)"},
      {10,
       "cell 10 (450 m): signal, as its line gives them: sx 2, values s1 4 s2 1 s3 1; dx 2, "
       "values d1 2 d2 1 d3 1; rapp 1 (dato1 42 dato2 11 dato3 11 dato4 18)"},
      {19, "cell 19 (900 m): approach mark 1 of the station stop in cell 20 (preavviso 81)"},
      {20, "cell 20 (950 m): stop marker of the station in slot 3 (dato1)"},
      {25,
       "cell 25 (1200 m): maximum-speed board, speeds in km/h: s side a 90, b 90, c 90; d side "
       "a 60, b 0, c 0; stripes s side 2, d side 1 (dato1 1812 dato2 1800 dato3 1800 dato4 21)"},
      {30,
       "cell 30 (1450 m): slowdown start board, speed 30 km/h (dato1), its line's f_tt 1 "
       "(dato3)"},
      {31, "cell 31 (1500 m): cab code point sending code 180 (dato1)"},
      {32, "cell 32 (1550 m): indication board, its text in slot 79 (dato1)"},
      {33, "cell 33 (1600 m): an object of unknown kind 99 (oggetto)"},
      {34, ""},
  };
  for (const auto& [cell, words] : cases) EXPECT_EQ(objects_in_words(cells, cell), words);
}

// With "all", every one of the 141 cells is printed with every field, even an all-zero one, whose
// pendenza 0 shows as -100.
TEST(DumpTrack, AllGivesEveryCellWithEveryField) {
  const std::string text = dump("S_C.dat", track_file_bytes(track_fixture()), false, true);
  EXPECT_EQ(count(text, "\ncell "), 141u);
  EXPECT_NE(
      text.find(
          "\ncell 140 (7000-7050 m): oggetto 0 (free) dato1 0 dato2 0 dato3 0 dato4 0 tempo 0 "
          "preavviso 0 montagna 0 velocita 0 (0 km/h) pendenza 0 (-100) aderenza 0\n"),
      std::string::npos);
}

// The JSON picks the same parts as the text: three object cells (1, 2 and 3) and three profile
// runs; with "all", every cell.
TEST(DumpTrack, JsonHasTheSameSelection) {
  const std::string bytes = track_file_bytes(track_fixture());
  const std::string json = dump("S_C.dat", bytes, true, false);
  EXPECT_TRUE(is_json(json)) << json;
  EXPECT_NE(json.find(R"({"cell": 3, "oggetto": 1, "kind": "signal", "dato1": 42, "dato2": 0, )"
                      R"("dato3": 0, "dato4": 8, "tempo": 255, "preavviso": 0})"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find(R"({"first": 3, "last": 4, "montagna": 2, )"), std::string::npos);
  EXPECT_EQ(count(json, "\"cell\":"), 3u);
  EXPECT_EQ(count(json, "\"first\":"), 3u);
  const std::string all = dump("S_C.dat", bytes, true, true);
  EXPECT_TRUE(is_json(all));
  EXPECT_EQ(count(all, "\"cell\":"), 141u);
}

SlotTable slot_fixture() {
  SlotTable slots;
  // The text is in Latin-1 (0xE0 for à) and holds quotes, so the dumps must convert it to UTF-8
  // and escape it.
  slots[1] =
      ScenarioSlot{.tipo = 23, .valore1 = -250, .valore2 = 250, .testo = "Citt\xE0 \"alta\""};
  // Shown as 07:01:00: 25260 s = 7 x 3600 + 60.
  slots[1].valore4 = 25260;
  slots[2] = ScenarioSlot{.tipo = 26, .valore3 = 1000, .testo = "Due"};
  // The backslash in the board text must come out escaped in the quoted text.
  slots[80].testo = "(A  )(B\\)";
  slots[kSlotScenery].testo = "Prova";
  return slots;
}

// slot_file_bytes takes a whole Build, so the table is wrapped in an otherwise empty one.
std::string slot_bytes(const SlotTable& slots) {
  Build b;
  b.slots = slots;
  return slot_file_bytes(b);
}

TEST(DumpSlots, TextShowsNonEmptySlotsWithRolesAndUtf8Texts) {
  // Only the non-empty slots 1, 2, 80 and 85 are listed, each with the role of its place in the
  // table.
  EXPECT_EQ(
      dump("S_C.sim", slot_bytes(slot_fixture()), false, false),
      "slot file: 87 slots, 0 to 86\n"
      "slot 1 (station): station \"Citt\xC3\xA0 \\\"alta\\\"\", type 23 (tipo), from -250 to 250 m "
      "(valore1, valore2), stop at 0 m (valore3), scheduled 07:01:00 (valore4); values 4 to 13 "
      "of its line: 0, 0, 0, 0, 0, 0, 0, 0, 0, 0\n"
      "slot 2 (station): station \"Due\", type 26 (tipo), from 0 to 0 m (valore1, valore2), stop "
      "at 1000 m (valore3), scheduled 00:00:00 (valore4); values 4 to 13 of its line: 0, 0, 0, 0, "
      "0, 0, 0, 0, 0, 0\n"
      "slot 80 (board text): text of an indication board \"(A  )(B\\\\)\"\n"
      "slot 85 (scenery and name): backgrounds one 0 (valore1), two 0 (valore3), three 0 "
      "(valore2); scenario name \"Prova\"; integrity marker 0 (intero1), position-weighted "
      "identification code 0 (valore4)\n");
}

TEST(DumpSlots, JsonEscapesTextsAndAllGivesEverySlot) {
  const std::string bytes = slot_bytes(slot_fixture());
  const std::string json = dump("S_C.sim", bytes, true, false);
  EXPECT_TRUE(is_json(json)) << json;
  EXPECT_NE(json.find("\"testo\": \"Citt\xC3\xA0 \\\"alta\\\"\""), std::string::npos);
  // Four slots in the selection; with "all", every one of the 87.
  EXPECT_EQ(count(json, "\"slot\":"), 4u);
  const std::string all = dump("S_C.sim", bytes, true, true);
  EXPECT_TRUE(is_json(all));
  EXPECT_EQ(count(all, "\"slot\":"), 87u);
}

// The shortest grid a build writes (metres 0 to 7000) as the line reader
// completes it, one curve with coordinates that need all seventeen digits.
Build geometry_fixture() {
  Build b;
  // The expectations read this grid as metres 0 to 7000.
  b.grid.create(kLeastLastMetre);
  set_origin(b.grid);
  // The run ends at the last metre minus 2, so metres 6999 and 7000 stay empty, while set_origin
  // makes metres 0 and 1 integers.
  turned_run(b.grid, kLeastLastMetre - 2, 0.001, kNoCounterLimit);
  return b;
}

TEST(DumpGeometry, TextSummarisesTypesAndSamplesEveryHundredthMetre) {
  const Build b = geometry_fixture();
  const std::string text = dump("S_linea.dat", geometry_file_bytes(b), false, false);
  EXPECT_EQ(text.substr(0, text.find("metre 0:")),
            "geometry file: 7001 metres, 0 to 7000\n"
            "  metres 0-1: integer\n"
            "  metres 2-6998: real\n"
            "  metres 6999-7000: empty\n"
            "every 100th metre and the last assigned one:\n");
  // 71 samples from 0 to 7000 in steps of 100, plus 6998, the last assigned metre.
  EXPECT_EQ(count(text, "\nmetre "), 72u);  // 0, 100, ..., 7000 and 6998
  // Metre 1 is neither a hundredth metre nor the last assigned one.
  EXPECT_EQ(text.find("\nmetre 1: "), std::string::npos);
  EXPECT_NE(text.find("\nmetre 7000: x empty y empty\n"), std::string::npos);
  const std::string all = dump("S_linea.dat", geometry_file_bytes(b), false, true);
  EXPECT_EQ(count(all, "\nmetre "), 7001u);
}

TEST(DumpGeometry, JsonDoublesReadBackExactly) {
  const Build b = geometry_fixture();
  const std::string json = dump("S_linea.dat", geometry_file_bytes(b), true, false);
  EXPECT_TRUE(is_json(json)) << json;
  const std::string key = R"({"metre": 6998, "x": )";
  const size_t at = json.find(key);
  ASSERT_NE(at, std::string::npos);
  char* end = nullptr;
  // strtod must give back the very same double, so the JSON prints enough digits for an exact
  // round trip.
  const double x = std::strtod(json.c_str() + at + key.size(), &end);
  const GridColumns c = grid_columns(b.grid);
  EXPECT_EQ(x, c.x[6998]);
  // The 7 characters of `, "y": ` lie between the two numbers, hence end + 7 below.
  EXPECT_EQ(std::string(end, 7), R"(, "y": )");
  EXPECT_EQ(std::strtod(end + 7, nullptr), c.y[6998]);
  // Empty elements become JSON null.
  EXPECT_NE(json.find(R"({"metre": 7000, "x": null, "y": null})"), std::string::npos);
}

// The kind of file comes from its name, ignoring case and any directory, and its size must suit
// that kind.
TEST(DumpRecognition, ByNameAndSize) {
  const std::string geometry = geometry_file_bytes(geometry_fixture());
  const std::string track = track_file_bytes(track_fixture());
  const std::string slots = slot_bytes(slot_fixture());
  struct Case {
    const char* name;
    std::string bytes;
    const char* starts;  // the first words of the dump, or "" when refused
  } cases[] = {
      {"S_linea.dat", geometry, "geometry file"},
      {"dir/S_LINEA.DAT", geometry, "geometry file"},
      {"S_linea.dat", std::string(15 * 141, '\0'), ""},  // a track file, named as none is
      {"S_C.dat", track, "track file"},
      {"S_C.DAT", track, "track file"},
      {"S_C.dat", geometry, ""},  // not a multiple of 15 bytes
      {"S_C.dat", "", ""},
      {"S_C.sim", slots, "slot file"},
      {"S_C.sim", slots + "x", ""},
      {"S_C.sim", track, ""},
      {"S_C_note.txt", slots, ""},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    const std::string problem = dump_compiled(c.name, c.bytes, DumpOptions{}, out);
    // An empty prefix marks a refusal, which must give a reason and write nothing.
    if (*c.starts == '\0') {
      EXPECT_NE(problem, "") << c.name;
      EXPECT_EQ(out.str(), "") << c.name;
    } else {
      EXPECT_EQ(problem, "") << c.name;
      // An rfind at position 0 that returns 0 means the output starts with the expected words.
      EXPECT_EQ(out.str().rfind(c.starts, 0), 0u) << c.name << ": " << out.str().substr(0, 40);
    }
  }
}

}  // namespace
}  // namespace brevanto

namespace brevanto {
namespace {

// Bytes of no file at all, the same on every run.
std::string random_bytes(size_t n) {
  // The fixed seed keeps the bytes, and so the kinds and types named in the expected refusals, the
  // same on every run.
  std::mt19937 random(25);
  std::string bytes(n, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
  return bytes;
}

// The build is taken by value, so each call changes only its own copy of the fixture.
std::string with_object(Build b, size_t cell, uint8_t kind) {
  b.track[cell].oggetto = kind;
  return track_file_bytes(b);
}

// A geometry file with the real of the element at `at` replaced.
std::string with_real(std::string bytes, size_t at, double value) {
  // An element here is a 2-byte type tag followed by the 8-byte double, written low byte first.
  const auto bits = std::bit_cast<uint64_t>(value);
  for (int i = 0; i < 8; ++i)
    bytes[at + 2 + static_cast<size_t>(i)] = static_cast<char>(bits >> (8 * i));
  return bytes;
}

// A compiled file is dumped only when a build could have written it; a
// truncated or inconsistent one is refused with the reason.
TEST(DumpRecognition, FilesNoBuildWritesAreRefusedWithTheReason) {
  // Each half is 69982 bytes: two 4-byte integers, 6997 reals of 10 bytes and two 2-byte empty
  // elements.
  const std::string geometry = geometry_file_bytes(geometry_fixture());  // 139964 bytes
  const size_t half = geometry.size() / 2;
  const auto changed = [&](size_t at, char byte) {
    std::string bytes = geometry;
    bytes[at] = byte;
    return bytes;
  };
  std::string empty_with_real(28004, '\0');
  // An all-empty grid has 2-byte elements, so byte 2 is metre 1's tag, and its low byte 5 makes
  // that metre a real.
  empty_with_real[2] = 5;
  struct Case {
    const char* name;
    std::string bytes;
    const char* problem;
  } cases[] = {
      {"S_linea.dat", geometry.substr(0, geometry.size() - 1),
       "not a geometry file: the file ends inside the element at byte 139962"},
      {"S_linea.dat", geometry.substr(0, geometry.size() - 2),
       "not a geometry file: its halves disagree: x holds 7001 metres (6997 reals), y 7000 "
       "metres (6997 reals)"},
      {"S_linea.dat", changed(8, 7),
       "not a geometry file: metre 2 of the x coordinate (at byte 8) has the element type 7; "
       "there are only 0 (empty), 2 (integer) and 5 (real)"},
      {"S_linea.dat", changed(half + 6, 0),
       "not a geometry file: metres 0 and 1 are not the origin a build writes, (0, 0) and (0, 1)"},
      {"S_linea.dat", empty_with_real,
       "not a geometry file: metre 1 of the x coordinate (at byte 2) is a real, where a build "
       "never writes one"},
      {"S_linea.dat", std::string(28006, '\0'),
       "not a geometry file: its size, 28006 bytes, does not make two equal halves"},
      {"S_linea.dat", std::string(20, '\0'),
       "not a geometry file: its size, 20 bytes, is outside the 28004 to 20139964 a build writes"},
      {"S_C.dat", std::string(15 * 141 - 1, '\0'),
       "not a track file: its size, 2114 bytes, is not a multiple of 15"},
      {"S_C.dat", std::string(15 * 100, '\0'),
       "not a track file: it holds 100 cells; a build writes 141 to 20141"},
      {"S_C.sim", std::string(87 * 34 - 1, '\0'),
       "not a slot file: the bytes do not make exactly 87 slot records"},
      // Named like a geometry file, of a track file's size: no build names one so.
      {"S_linea.dat", track_file_bytes(track_fixture()),
       "not a geometry file: its size, 2115 bytes, is outside the 28004 to 20139964 a build "
       "writes"},
      {"S_C.dat", random_bytes(15 * 141),
       "not a track file: cell 0 holds an object of kind 132 (oggetto), which no build writes"},
      {"S_C.dat", with_object(track_fixture(), 140, 7),
       "not a track file: cell 140 holds an object of kind 7 (oggetto), which no build writes"},
      {"S_linea.dat", random_bytes(139964),
       "not a geometry file: metre 0 of the x coordinate (at byte 0) has the element type "
       "16004; there are only 0 (empty), 2 (integer) and 5 (real)"},
      {"S_linea.dat", with_real(geometry, 8, std::numeric_limits<double>::quiet_NaN()),
       "not a geometry file: metre 2 of the x coordinate (at byte 8) is not a number, which a "
       "build never writes"},
      {"S_linea.dat", with_real(geometry, half + 18, -std::numeric_limits<double>::infinity()),
       "not a geometry file: metre 3 of the y coordinate (at byte 70000) is infinite, which a "
       "build never writes"},
  };
  // Each refusal returns its reason as the problem string and writes nothing.
  for (const Case& c : cases) {
    std::ostringstream out;
    EXPECT_EQ(dump_compiled(c.name, c.bytes, DumpOptions{}, out), c.problem);
    EXPECT_EQ(out.str(), "");
  }
  // A grid the line reader never reached is all empty elements.
  std::ostringstream out;
  // An all-empty grid of the smallest size is still accepted.
  EXPECT_EQ(dump_compiled("S_linea.dat", std::string(28004, '\0'), DumpOptions{}, out), "");
  EXPECT_EQ(out.str().substr(0, 61),
            "geometry file: 7001 metres, 0 to 7000\n  metres 0-7000: empty\n");
}

}  // namespace
}  // namespace brevanto

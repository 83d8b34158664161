// Sections, comments and keyword recognition of the line description.
#include <gtest/gtest.h>

#include <string>

#include "line_fixture.h"

namespace brevanto::testing {
namespace {

// Each line is a separate comment field that starts with '-'.
std::string comments(int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += "- note " + std::to_string(i) + "\n";
  return out;
}

// Reads a general section that starts with a length of 1000 m.
LineFixture& read_general(LineFixture& f, const std::string& general_lines) {
  // The header [x] closes the general section, so the lines under test sit between the length and
  // that header.
  return f.read("[generale]\nlunghezza percorso, 1000\n" + general_lines + "[x]\n[fine]\n");
}

ScenarioSlot slot_with(int32_t valore1, int32_t valore2, int32_t valore3, std::string testo = "") {
  ScenarioSlot s;
  s.valore1 = valore1;
  s.valore2 = valore2;
  s.valore3 = valore3;
  s.testo = std::move(testo);
  return s;
}

TEST(LineSections, GeneralKeywords) {
  // The length keyword matches in any letter case, but 'Progressiva' with a capital does not, and
  // its slot stays at the default. sfondo uno, tre and due fill valore1, valore2 and valore3.
  // After ten comment fields an eleventh field starting with '-' is still read as a keyword; after
  // eleven it is a comment. A header that holds a keyword runs it and closes the section, so the
  // later sfondo tre is never read.
  const struct {
    const char* what;
    std::string lines;
    int slot;
    ScenarioSlot expected;
  } cases[] = {
      {"capital length keyword", "LUNGHEZZA Percorso, 3000\n", kSlotSizes, slot_with(0, 3000, 0)},
      {"reference point, case exact", "Progressiva tre, 50, 0, 0\n", kSlotKmTre, ScenarioSlot{}},
      {"one field, two points", "progressiva uno tre, 100, 0, 0, 3000, 0, 0\n", kSlotKmTre,
       slot_with(3000, 0, 0)},
      {"backgrounds cross", "sfondo due, 7\nsfondo tre, 8\nsfondo uno, 6\n", kSlotScenery,
       slot_with(6, 8, 7, "Brevanto")},
      {"repetition with 4 and 9", "ripetizione segnali 9 4, 50, 100\n", kSlotCabClock,
       slot_with(50, 100, 4, "L47100")},
      {"repetition with 9", "ripetizione segnali 9, -50, 100\n", kSlotCabClock,
       slot_with(-50, 100, 9, "L47100")},
      {"repetition ending at 0", "ripetizione segnali 9, 50, 0\n", kSlotCabClock,
       slot_with(50, 0, 0, "L47100")},
      {"ten comment fields", comments(10) + "-sfondo uno, 4\n", kSlotScenery,
       slot_with(4, 0, 0, "Brevanto")},
      {"eleven comment fields", comments(11) + "-sfondo uno, 4\n", kSlotScenery,
       slot_with(0, 0, 0, "Brevanto")},
      {"comment holding brackets", "- [nota]\nsfondo uno, 4\n", kSlotScenery,
       slot_with(4, 0, 0, "Brevanto")},
      {"header holding a keyword", "[sfondo uno], 4\nsfondo tre, 5\n", kSlotScenery,
       slot_with(4, 0, 0, "Brevanto")},
      {"body keyword in the general section", "montagna, 400, 500, 1\nsfondo uno, 2\n",
       kSlotScenery, slot_with(2, 0, 0, "Brevanto")},
  };
  // For the repetition keyword, valore3 is 4 when both 9 and 4 appear and 9 for 9 alone, and it
  // becomes 0 when the end is 0.
  for (const auto& c : cases) {
    LineFixture f;
    read_general(f, c.lines);
    EXPECT_EQ(f.b.status.code, 0) << c.what;
    EXPECT_EQ(f.slot(c.slot), c.expected) << c.what;
  }
}

TEST(LineSections, GeneralKeywordAfterTheSectionIsIgnored) {
  LineFixture f;
  // The header matches in capitals. General keywords after [curve] do nothing, so sfondo uno stays
  // 0 and N stays 160, even with no [fine].
  f.read("[GENERALE]\nlunghezza percorso, 1000\n[curve]\nsfondo uno, 3\nlunghezza percorso, 9\n");
  EXPECT_EQ(f.b.status.code, 0);
  EXPECT_EQ(f.slot(kSlotScenery).valore1, 0);
  EXPECT_EQ(f.b.N, 160);
}

TEST(LineSections, SecondLengthRecreatesTheTrack) {
  LineFixture f;
  // The second length rebuilds the track: N = 2000/50 + 140 = 180, which gives 181 cells and a
  // last metre of 50·180 = 9000.
  f.read("[generale]\nlunghezza percorso, 1000\nlunghezza percorso, 2000\n[x]\n[fine]\n");
  EXPECT_EQ(f.b.N, 180);
  EXPECT_EQ(f.b.track.size(), 181u);
  EXPECT_EQ(f.b.grid.last_metre, 9000);
  EXPECT_EQ(f.slot(kSlotSizes).valore2, 2000);
}

TEST(LineSections, BodyComments) {
  // Two comment fields in a row are skipped, and the field after them is read as a keyword even
  // when it starts with '-'. With three comments, the third is that keyword field and matches
  // nothing, so the fourth is a comment again.
  const struct {
    const char* what;
    const char* body;
    int montagna;
  } cases[] = {
      {"two comments, then the keyword", "-a\n-b\nmontagna, 0, 100, 5\n", 5},
      {"the third comment is a keyword field", "-a\n-b\n-montagna, 0, 100, 5\n", 5},
      {"four comments", "-a\n-b\n-c\n-montagna, 0, 100, 5\n", 0},
  };
  for (const auto& c : cases) {
    LineFixture f;
    f.read(general(1000) + c.body + "[fine]\n");
    EXPECT_EQ(f.b.status.code, 0) << c.what;
    EXPECT_EQ(f.cell(0).montagna, c.montagna) << c.what;
  }
}

TEST(LineSections, LastFieldIsNeverInterpreted) {
  LineFixture f;
  // The file ends without a line end, so 'montagna' is the last field and is not run; only one
  // tunnel is counted.
  f.read(general(1000) + "montagna, 0, 100, 5\nmontagna");
  EXPECT_EQ(f.b.status.code, 0);
  EXPECT_EQ(f.b.reading.tunnel_count, 1);
}

TEST(LineSections, OneFieldRunsEveryKeywordItHolds) {
  LineFixture f;
  // pendenza takes 100 and 4, and montagna takes 0, 100 and 5. So cell 1 is tunnel, and the
  // gradient starts at cell 100/50 = 2.
  f.read(general(1000) + "pendenza montagna, 100, 4, 0, 100, 5\n[fine]\n");
  EXPECT_EQ(f.b.status.code, 0);
  EXPECT_EQ(f.cell(1).montagna, 5);
  EXPECT_EQ(f.cell(1).pendenza, 100);
  EXPECT_EQ(f.cell(2).pendenza, 104);
}

TEST(LineSections, Gradients) {
  // A gradient position maps to cell q/50 with halves to even, and a taken cell moves the entry
  // one cell on: 24 goes to cell 0 and 75 to cell 2, while 125 gives 2.5, rounds to 2 and moves to
  // 3. Each value fills up to cell N - 3 = 157 and is stored as 100 plus the value, wrapped into a
  // byte: 100 - 200 = -100, stored as 156.
  const struct {
    const char* what;
    const char* body;
    std::vector<std::pair<int, int>> cells;  // cell, pendenza
  } cases[] = {
      {"position 24 fills nothing", "pendenza, 24, 5\n", {{0, 105}, {157, 105}, {158, 0}}},
      {"75 and 125 both stop at cell 2",
       "pendenza, 75, 5\npendenza, 125, 7\n",
       {{1, 100}, {2, 105}, {3, 107}}},
      {"a repeated position moves one cell",
       "pendenza, 100, 5\npendenza, 100, 7\npendenza, 300, -3\n",
       {{1, 100}, {2, 105}, {3, 107}, {5, 107}, {6, 97}, {157, 97}, {158, 0}}},
      {"negative gradients wrap", "pendenza, 0, -200\n", {{0, 156}, {157, 156}}},
      {"no gradient line", "", {{0, 100}, {157, 100}, {158, 0}, {160, 0}}},
  };
  for (const auto& c : cases) {
    LineFixture f;
    f.read(general(1000) + c.body + "[fine]\n");
    EXPECT_EQ(f.b.status.code, 0) << c.what;
    for (auto [cell, pendenza] : c.cells) EXPECT_EQ(f.cell(cell).pendenza, pendenza) << c.what;
  }
}

TEST(LineSections, CurvesOnlyWithTheGeometry) {
  // Without the geometry a curve line matches nothing and its numbers are
  // keyword fields; even a bad class digit goes unnoticed.
  LineFixture f(0);
  f.read(general(1000) + "curvas7, 100, 10\nmontagna, 0, 100, 5\n[fine]\n");
  EXPECT_EQ(f.b.status.code, 0);
  EXPECT_EQ(f.cell(0).montagna, 5);
}

}  // namespace
}  // namespace brevanto::testing

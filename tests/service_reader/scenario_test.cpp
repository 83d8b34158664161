// The embedded scenario's service description, on the track its line gives:
// N = 520 and seven indication boards in slots 80 to 74.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "service_fixture.h"

namespace brevanto::testing {
namespace {

// Reads the scenario's service text from the source tree, two folders above this file. Binary mode
// hands its line ends to the reader unchanged. A missing file gives an empty string, which the
// fixture's check for [fine] reports.
std::string embedded_service_text() {
  const std::filesystem::path root = std::filesystem::path(__FILE__).parent_path() / ".." / "..";
  std::ifstream in(root / "src" / "sources" / "scenario" / "treno.txt", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class EmbeddedServiceTest : public ServiceReaderTest {
 protected:
  // The read happens once, here, so each test below only inspects b. The board cells and
  // next_board_slot are set before it, so the reading finds a track that already carries the
  // line's boards.
  EmbeddedServiceTest() {
    for (int board : {6, 12, 52, 104, 153, 181, 200}) cell(board).oggetto = kIndicationBoard;
    for (int board : {9, 33, 171, 221}) cell(board).oggetto = kSpeedBoard;
    b.reading.next_board_slot = 73;
    const std::string text = embedded_service_text();
    EXPECT_NE(text.find("[fine]"), std::string::npos);
    read(text);
  }
};

TEST_F(EmbeddedServiceTest, ReadsToTheEndWithoutRejection) {
  EXPECT_EQ(b.status.code, 0);
  EXPECT_FALSE(service_exists());
}

TEST_F(EmbeddedServiceTest, Settings) {
  EXPECT_EQ(slot(kSlotSizes).valore1, 135);
  EXPECT_EQ(slot(kSlotSizes).valore3, 6);
  const ScenarioSlot& cab = slot(kSlotCabClock);
  EXPECT_EQ(cab.intero1, 100);
  EXPECT_EQ((std::array{cab.intero3, cab.intero4, cab.intero5}),
            (std::array<int16_t, 3>{7, 0, 45}));
}

TEST_F(EmbeddedServiceTest, Profile) {
  for (int i = 0; i <= 520; ++i) {
    // Expected values: 18 up to cell 189, 6 from 190 to 209, 18 again up to N - 3 = 517, and
    // nothing written beyond.
    const int speed = i <= 189 ? 18 : i <= 209 ? 6 : i <= 517 ? 18 : kUnwritten;
    const int adhesion = i <= 517 ? 100 : kUnwritten;
    ASSERT_EQ(cell(i).velocita, speed) << "cell " << i;
    ASSERT_EQ(cell(i).aderenza, adhesion) << "cell " << i;
  }
}

TEST_F(EmbeddedServiceTest, StationSlots) {
  struct Expected {
    uint8_t tipo;
    int32_t start, end, position, time;
    const char* name;
  };
  // Stations 2 to 5 span 150 m on either side of their position. Stations 1, 6 and 7 span 250 m.
  const Expected expected[] = {
      {23, -250, 250, 0, 25260, "INIZIO"},
      {26, 850, 1150, 1000, 25620, "Milano - P.ta venezia"},
      {26, 2850, 3150, 3000, 25800, "Milano - Repubblica"},
      {26, 5350, 5650, 5500, 25920, "Milano - P.ta garibaldi"},
      {26, 7850, 8150, 8000, 26100, "Milano - Lancetti"},
      {11, 10000, 10500, 10250, 0, "Bivio FS/FNM"},
      {4, 14750, 15250, 15000, 26700, "Milano - Certosa"},
  };
  // Station k is expected in slot k, counting from 1.
  for (int k = 1; k <= 7; ++k) {
    const Expected& e = expected[k - 1];
    const ScenarioSlot& s = slot(k);
    EXPECT_EQ(std::tie(s.tipo, s.valore1, s.valore2, s.valore3, s.valore4, s.testo),
              std::tie(e.tipo, e.start, e.end, e.position, e.time, e.name))
        << "station " << k;
  }
  EXPECT_EQ(slot(1).intero3, 4);
  EXPECT_EQ(slot(1).segno2, 1);
  EXPECT_EQ(slot(2).segno2, 60);
  EXPECT_EQ(slot(6).opzione, 1);
  EXPECT_EQ((std::array{slot(6).intero1, slot(6).intero2, slot(6).intero3}),
            (std::array<int16_t, 3>{4, 1, 2}));
  // Only seven stations are read, so slot 8 stays blank.
  EXPECT_EQ(slot(8), ScenarioSlot{});
}

TEST_F(EmbeddedServiceTest, StationMarks) {
  // A stop lies four cells past its position's cell: 0 m gives cell 4, 10250 m gives 205 + 4 =
  // 209, and 15000 m gives 304. dato1 holds the station's slot number.
  for (auto [stop, k] : {std::pair{4, 1}, {209, 6}, {304, 7}}) {
    EXPECT_EQ(cell(stop).oggetto, kStationStop) << stop;
    EXPECT_EQ(cell(stop).dato1, k) << stop;
  }
  // Before the stop at cell 4, only cells 3 and 2 take marks, 81 and 82. Cells 1 and 0 stay 0.
  EXPECT_EQ(
      (std::array{cell(3).preavviso, cell(2).preavviso, cell(1).preavviso, cell(0).preavviso}),
      (std::array<uint8_t, 4>{81, 82, 0, 0}));
  // Away from the start, the four cells before a stop carry 81 to 84, nearest first.
  for (int j = 1; j <= 4; ++j) {
    EXPECT_EQ(cell(209 - j).preavviso, 80 + j);
    EXPECT_EQ(cell(304 - j).preavviso, 80 + j);
  }
}

TEST_F(EmbeddedServiceTest, Signals) {
  struct Expected {
    int cell;
    std::array<int16_t, 4> dati;
    uint8_t tempo;
    uint8_t first_mark;  // in the cell two before; the next three follow every two cells
  };
  const Expected expected[] = {
      {29, {42, 11, 11, 8}, 255, 81},  {47, {52, 11, 11, 5}, 0, 51},
      {69, {42, 11, 11, 8}, 255, 81},  {97, {52, 11, 11, 5}, 0, 51},
      {119, {42, 11, 11, 8}, 255, 81}, {145, {52, 11, 11, 5}, 0, 51},
      {169, {42, 11, 11, 8}, 0, 81},   {188, {52, 41, 11, 8}, 0, 81},
      {231, {52, 11, 11, 8}, 0, 81},   {251, {42, 11, 11, 8}, 135, 81},
      {271, {52, 11, 11, 5}, 0, 51},
  };
  int signals = 0;
  // Counting over the whole track ensures there is no signal beyond the eleven listed.
  for (const TrackCell& c : b.track) signals += c.oggetto == kSignal;
  EXPECT_EQ(signals, 11);
  for (const Expected& e : expected) {
    const TrackCell& c = cell(e.cell);
    EXPECT_EQ(c.oggetto, kSignal) << e.cell;
    EXPECT_EQ((std::array{c.dato1, c.dato2, c.dato3, c.dato4}), e.dati) << e.cell;
    EXPECT_EQ(c.tempo, e.tempo) << e.cell;
    // Marks sit 2, 4, 6 and 8 cells before each signal, counting up from first_mark.
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(cell(e.cell - 2 * n).preavviso, e.first_mark + n - 1);
  }
}

}  // namespace
}  // namespace brevanto::testing

// The line description the installer carries, read whole.
#include <gtest/gtest.h>

#include <cmath>

#include "line_fixture.h"
#include "line_reader/geometry.h"

namespace brevanto::testing {
namespace {

// Sections open with a bracketed name and close with [fine]. Each line is a keyword followed by
// comma-separated fields, empty fields included. The board texts carry their own parentheses and
// padding.
constexpr std::string_view kEmbeddedLine =
    "[generale]\n"
    "lunghezza percorso,    19000\n"
    "progressiva chilometrica uno,    0,    0,    0\n"
    "progressiva chilometrica due,    0,    0,    0\n"
    "progressiva chilometrica tre,    0,    0,    0\n"
    "sfondo uno,    1\n"
    "sfondo due,    0\n"
    "sfondo tre,    0\n"
    "ripetizione segnali 4 codici,    10500,    19000\n"
    "[curve]\n"
    "curvas5,  3500,  300\n"
    "curvas6,  5000,  300\n"
    "curvad5,  6500,  1000\n"
    "curvas4,  9000,  300\n"
    "curvas3,  11300,  2050\n"
    "[pendenze]\n"
    "pendenza,   0,    0\n"
    "[montagne]\n"
    "montagna,   350,  10000,  2\n"
    "[cartelli]\n"
    "indicatori_vmax,  400,  90,  90,  90,  0,  ,  ,  ,  0\n"
    "indicatori_vmax,  1600,  90,  90,  90,  0,  ,  ,  ,  0\n"
    "indicatori_vmax,  8500,  30,  30,  30,  0,  ,  ,  ,  0\n"
    "indicatori_vmax,  11000,  90,  90,  90,  0,  ,  ,  ,  0\n"
    "[indicazioni]\n"
    "cartello_indicatore,  250,   (INIZIO  )(TRATTA  )(BREVANTO)\n"
    "cartello_indicatore,  550,   (Stazione    )(P.ta venezia)(a 250M      )\n"
    "cartello_indicatore,  2550,   (Stazione  )(Repubblica)(a 250M    )\n"
    "cartello_indicatore,  5150,   (Stazione      )(P.ta Garibaldi)(a 250M        )\n"
    "cartello_indicatore,  7600,   (Stazione)(Lancetti)(a 250M  )\n"
    "cartello_indicatore,  9000,   (Bivio FS/FNM)(a 1000 M    )(VM 30       )\n"
    "cartello_indicatore,  9950,   (FINE    )(TRATTA  )(BREVANTO)\n"
    "[fine]\n";

double thousandths(double v) {
  return std::round(v * 1000.0) / 1000.0;
}

TEST(EmbeddedLine, GeneralSettingsAndSizes) {
  LineFixture f;
  f.read(kEmbeddedLine);
  EXPECT_TRUE(f.service_next);
  EXPECT_EQ(f.b.status.code, 0);
  EXPECT_FALSE(f.line_left());
  EXPECT_TRUE(f.service_left());
  // T and N are expected at 26000 and 520, not the 19000 read from the file; 26000 / 520 gives 50
  // per cell.
  EXPECT_EQ(f.b.T, 26000);
  EXPECT_EQ(f.b.N, 520);
  // One more cell than N, so cells run from 0 to 520, the range the gradient test walks.
  EXPECT_EQ(f.b.track.size(), 521u);
  EXPECT_EQ(f.slot(kSlotSizes).valore2, 19000);
  EXPECT_EQ(f.slot(kSlotScenery).testo, "Brevanto");
  EXPECT_EQ(f.slot(kSlotScenery).valore1, 1);
  EXPECT_EQ(f.slot(kSlotCabClock).testo, "L47100");
  EXPECT_EQ(f.slot(kSlotCabClock).valore1, 10500);
  EXPECT_EQ(f.slot(kSlotCabClock).valore2, 19000);
  EXPECT_EQ(f.slot(kSlotCabClock).valore3, 4);
  // Every kilometre line holds zeros, so each of those slots stays equal to a default slot.
  for (int s = kSlotKmTre; s <= kSlotKmUno; ++s) EXPECT_EQ(f.slot(s), ScenarioSlot{}) << s;
}

TEST(EmbeddedLine, GradientsAndTunnel) {
  LineFixture f;
  f.read(kEmbeddedLine);
  for (int c = 0; c <= 520; ++c) {
    // The file's single zero gradient is expected as 100 in every cell through 517 and as 0 in the
    // last three.
    EXPECT_EQ(f.cell(c).pendenza, c <= 517 ? 100 : 0) << c;
    EXPECT_EQ(f.cell(c).montagna, c >= 7 && c <= 199 ? 2 : 0) << c;
    EXPECT_NE(f.cell(c).oggetto, kTunnelMark) << c;
  }
}

TEST(EmbeddedLine, Boards) {
  LineFixture f;
  f.read(kEmbeddedLine);
  struct Board {
    int cell;
    int dato1;
  };
  // The expected cells fit metre / 50 + 1 (400 gives 9, 8500 gives 171). dato1 to dato3 are twenty
  // times the speeds read: 90 gives 1800 and 30 gives 600.
  for (Board s : {Board{9, 1800}, Board{33, 1800}, Board{171, 600}, Board{221, 1800}}) {
    const TrackCell& c = f.cell(s.cell);
    EXPECT_EQ(c.oggetto, kSpeedBoard) << s.cell;
    EXPECT_EQ(c.dato1, s.dato1);
    EXPECT_EQ(c.dato2, s.dato1);
    EXPECT_EQ(c.dato3, s.dato1);
    EXPECT_EQ(c.dato4, 0);
  }
  // The seven indication boards, in file order; each dato1 names the slot of its text, counting
  // down from 80.
  const int board_cells[] = {6, 12, 52, 104, 153, 181, 200};
  for (int i = 0; i < 7; ++i) {
    const TrackCell& c = f.cell(board_cells[i]);
    EXPECT_EQ(c.oggetto, kIndicationBoard) << board_cells[i];
    EXPECT_EQ(c.dato1, 80 - i);
  }
  EXPECT_EQ(f.slot(80).testo, "(INIZIO  )(TRATTA  )(BREVANTO)");
  EXPECT_EQ(f.slot(79).testo, "(Stazione    )(P.ta venezia)(a 250M      )");
  EXPECT_EQ(f.slot(74).testo, "(FINE    )(TRATTA  )(BREVANTO)");
  // Seven boards used slots 80 to 74, so slot 73 is left empty and is the next one free.
  EXPECT_EQ(f.slot(73).testo, "");
  EXPECT_EQ(f.b.reading.next_board_slot, 73);
  int objects = 0;
  for (const TrackCell& c : f.b.track) objects += c.oggetto != kFree;
  // Four speed boards and seven indication boards; no other line leaves an object on the track.
  EXPECT_EQ(objects, 11);
}

TEST(EmbeddedLine, Geometry) {
  LineFixture f;
  f.read(kEmbeddedLine);
  const GeometryGrid& g = f.b.grid;
  ASSERT_TRUE(g.exists);
  EXPECT_TRUE(g.origin_set);
  EXPECT_EQ(g.last_metre, 26000);
  EXPECT_EQ(g.next, 25999);  // metres 25999 and 26000 stay empty
  const GridColumns c = grid_columns(g);
  EXPECT_EQ(c.x[2], 0.0);
  EXPECT_EQ(c.y[3500], 3500.0);  // straight along +y up to the first curve
  struct Metre {
    int m;
    double x, y;
  };
  // 3800 and 5300 are where the first two curves end (3500 + 300 and 5000 + 300).
  for (Metre m : {Metre{3800, -87.649, 3782.316}, Metre{5300, -1017.711, 4917.379},
                  Metre{25998, -9194.884, 21610.607}}) {
    EXPECT_DOUBLE_EQ(thousandths(c.x[m.m]), m.x) << m.m;
    EXPECT_DOUBLE_EQ(thousandths(c.y[m.m]), m.y) << m.m;
  }
}

TEST(EmbeddedLine, WithoutGeometryCurvesAreNotKeywords) {
  // A fixture built with 0 has no grid, so the curve lines are not keywords. The read still
  // succeeds, and the sections after them still land.
  LineFixture f(0);
  f.read(kEmbeddedLine);
  EXPECT_EQ(f.b.status.code, 0);
  EXPECT_FALSE(f.b.grid.exists);
  EXPECT_EQ(f.cell(517).pendenza, 100);
  EXPECT_EQ(f.slot(74).testo, "(FINE    )(TRATTA  )(BREVANTO)");
}

}  // namespace
}  // namespace brevanto::testing

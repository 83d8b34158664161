/*
 * Checks the two identification codes worked out from the texts of the cab-clock and scenery
 * slots, and write_integrity, which stores a marker and both codes in track cell 1 and the scenery
 * slot. When those places are already occupied, write_integrity reports an error on the console
 * and ends the program with a ProgramEnd.
 */
#include "finish/identification.h"

#include <gtest/gtest.h>

#include <sstream>

namespace brevanto {
namespace {

SlotTable identity(const std::string& code, const std::string& name) {
  SlotTable slots;
  slots[kSlotCabClock].testo = code;
  slots[kSlotScenery].testo = name;
  return slots;
}

// Each case pairs an identity with its plain and weighted code; the comment beside it shows the
// code text, then the name, then filler, up to 25 characters.
TEST(IdentificationCodes, CodeThenNameThenFiller) {
  struct Case {
    std::string code, name;
    int32_t plain, weighted;
  };
  const std::vector<Case> cases = {
      {"x1", "abc", 2497, 33289},  // x1abcaabbccddeeffgghhiill
      {"X1", "ABC", 2497, 33289},  // upper case counts as lower case
      {"", "", 2583, 34355},       // the filler alone: aabbccddeeffgghhiillmmnno
      {"\xC9", "", 2705, 34285},   // É counts as é (233)
  };
  for (const Case& c : cases) {
    const SlotTable slots = identity(c.code, c.name);
    EXPECT_EQ(codice_gara_og(slots), c.plain) << c.code << c.name;
    EXPECT_EQ(codice_gara_st(slots), c.weighted) << c.code << c.name;
  }
}

TEST(IdentificationCodes, OnlyTheFirst25CharactersCount) {
  // These 25 characters fill the counted length, so the "zzzz" added below lies past it and cannot
  // change either code.
  const std::string long_name = "abcdefghijklmnopqrstuvw";  // 2 + 23 = 25 characters
  const SlotTable slots = identity("x1", long_name);
  EXPECT_EQ(codice_gara_og(identity("x1", long_name + "zzzz")), codice_gara_og(slots));
  EXPECT_EQ(codice_gara_st(identity("x1", long_name + "zzzz")), codice_gara_st(slots));
  // The weighting tells the order apart; the plain sum does not.
  EXPECT_EQ(codice_gara_og(identity("ab", "cd")), codice_gara_og(identity("cd", "ab")));
  EXPECT_NE(codice_gara_st(identity("ab", "cd")), codice_gara_st(identity("cd", "ab")));
}

struct IntegrityFixture : ::testing::Test {
  Build b;
  std::ostringstream out, err;
  Console console{out, err};
  // The tests also call SetUp by hand to reset the build between cases; it leaves the streams
  // alone, so err is cleared separately.
  void SetUp() override {
    b.slots = identity("x1", "abc");
    b.has_track = true;
    b.N = 5;
    b.track.assign(6, TrackCell{});
  }
};

TEST_F(IntegrityFixture, WritesMarkersAndCodes) {
  // Only dato1 and dato2 of cell 1 count as occupied, so an object kind and a gradient there do
  // not stop the write.
  b.track[1].oggetto = kTunnelMark;  // profile and free objects in cell 1 are fine
  b.track[1].pendenza = 100;
  write_integrity(b, console);
  EXPECT_EQ(b.slots[kSlotScenery].intero1, 610);
  EXPECT_EQ(b.slots[kSlotScenery].valore4, 33289);
  // 2497 is the plain code of "x1abc", as in the first case above.
  EXPECT_EQ(b.track[1].dato1, 5121);
  EXPECT_EQ(b.track[1].dato2, 2497);
  EXPECT_TRUE(err.str().empty());
}

TEST_F(IntegrityFixture, OccupiedPlacesEndTheProgram) {
  struct Case {
    int16_t dato1, dato2;
    const char* number;
  };
  // The third case has both fields set and still reports 1250, so dato1 is judged before dato2.
  for (const Case& c : {Case{180, 0, "1250"}, Case{0, 7, "1251"}, Case{-1, 7, "1250"}}) {
    SetUp();
    err.str("");
    b.track[1].dato1 = c.dato1;
    b.track[1].dato2 = c.dato2;
    try {
      write_integrity(b, console);
      ADD_FAILURE() << "no errore for " << c.number;
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.message, std::string(" Errore n. ") + c.number);
      EXPECT_EQ(end.exit_status, 1);
    }
    EXPECT_EQ(err.str(), std::string(" Errore n. ") + c.number + "\n");
    // The check comes before any write, so a refusal leaves the codes unwritten.
    EXPECT_EQ(b.slots[kSlotScenery].valore4, 0);  // the codes are never written
  }
}

TEST_F(IntegrityFixture, SlotFieldsAreCheckedToo) {
  b.slots[kSlotScenery].intero1 = 1;
  EXPECT_THROW(write_integrity(b, console), ProgramEnd);
  // An occupied slot field stops the program before the marker reaches cell 1.
  EXPECT_EQ(b.track[1].dato1, 0);
  SetUp();
  err.str("");
  b.slots[kSlotScenery].valore4 = 1;
  EXPECT_THROW(write_integrity(b, console), ProgramEnd);
  EXPECT_EQ(err.str(), " Errore n. 1251\n");
}

}  // namespace
}  // namespace brevanto

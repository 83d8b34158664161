// Keyword recognition, comments, the start of the description and the
// settings of slots 84 and 86.
#include <gtest/gtest.h>

#include "service_fixture.h"

namespace brevanto::testing {
namespace {

using KeywordTest = ServiceReaderTest;

TEST_F(KeywordTest, SettingsGoToSlots84And86) {
  read(
      "[generale]\nnumero vetture,    6\npercentuale massa frenata,    135\nsabbia,    100\n"
      "orologio,    7               0             45 \n[fine]\n");
  EXPECT_EQ(slot(kSlotSizes).valore1, 135);
  EXPECT_EQ(slot(kSlotSizes).valore3, 6);
  const ScenarioSlot& cab = slot(kSlotCabClock);
  EXPECT_EQ(cab.intero1, 100);
  EXPECT_EQ((std::array{cab.intero3, cab.intero4, cab.intero5}),
            (std::array<int16_t, 3>{7, 0, 45}));
  EXPECT_EQ(b.status.code, 0);
}

struct FieldCase {
  const char* text;  // between "[generale]" and "[fine]"
  int32_t braked_mass;
  int16_t sand;
};

class KeywordFieldTest : public ServiceReaderTest,
                         public ::testing::WithParamInterface<FieldCase> {};

TEST_P(KeywordFieldTest, RecognisesKeywordsBySubstringIgnoringCase) {
  read(std::string("[generale]\n") + GetParam().text + "\n[fine]\n");
  EXPECT_EQ(slot(kSlotSizes).valore1, GetParam().braked_mass);
  EXPECT_EQ(slot(kSlotCabClock).intero1, GetParam().sand);
  EXPECT_EQ(b.status.code, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, KeywordFieldTest,
    ::testing::Values(
        FieldCase{"PERCENTUALE MASSA FRENATA, 135", 135, 0},
        FieldCase{"la Frenata della MaSsA del treno, 120", 120, 0},
        FieldCase{"frenata, 135", 0, 0},  // needs "massa" as well; 135 is then a field of its own
        FieldCase{"SABBIA, 100", 0, 100},
        FieldCase{"sabbia, 100\nsabbia, 70", 0, 70},  // the later value stays
        // Two keywords in one field take two sets of values, in table order.
        FieldCase{"sabbia e massa frenata, 140, 90", 140, 90},
        // Comments: one or two dashed fields are dropped, the third is taken.
        FieldCase{"- sabbia sul treno\nsabbia, 100", 0, 100},
        FieldCase{"-\n--\nsabbia, 100", 0, 100}, FieldCase{"-\n-\n- sabbia, 100", 0, 100},
        FieldCase{"sabbia, 100\n- sabbia, 5", 0, 100},
        FieldCase{"sabbia, 100\n-\n- sabbia, 5", 0, 100},
        FieldCase{"sabbia -, 100", 0, 0},  // a dashed keyword field is a comment
        // Fields are separated by line ends as by commas; a quoted field keeps its commas.
        FieldCase{"sabbia\n100", 0, 100}, FieldCase{"\"sabbia, massa frenata\", 1, 2", 1, 2}));

TEST_F(KeywordTest, ClockReadsTheSameWhateverSeparatesItsValues) {
  for (const char* clock :
       {"orologio, 7 0 45", "orologio, 7, 0, 45", "orologio\n7\n0\n45", "orologio\n7 0, 45"}) {
    b.slots = SlotTable{};
    read(std::string("[generale]\n") + clock + "\n[fine]\n");
    const ScenarioSlot& cab = slot(kSlotCabClock);
    EXPECT_EQ((std::array{cab.intero3, cab.intero4, cab.intero5}),
              (std::array<int16_t, 3>{7, 0, 45}))
        << clock;
  }
}

TEST_F(KeywordTest, NothingBeforeGeneraleIsInterpreted) {
  read("sabbia, 5\n[GENERALE]\nnumero vetture, 6\n[fine]\n");
  EXPECT_EQ(slot(kSlotCabClock).intero1, 0);
  EXPECT_EQ(slot(kSlotSizes).valore3, 6);
}

TEST_F(KeywordTest, WithoutGeneraleNoEntryIsReadButTheFileIsFinished) {
  read("sabbia, 5\nvelocita, 0, 90\n[fine]\n");
  EXPECT_EQ(slot(kSlotCabClock).intero1, 0);
  EXPECT_EQ(cell(0).velocita, 0);  // end-of-file fill from the start values
  EXPECT_EQ(b.status.code, 0);
  EXPECT_FALSE(service_exists());
}

TEST_F(KeywordTest, TheLastFieldIsNeverInterpreted) {
  read("[generale]\nsabbia, 100\nnumero vetture");  // no values for it, and no failure
  EXPECT_EQ(slot(kSlotCabClock).intero1, 100);
  EXPECT_EQ(slot(kSlotSizes).valore3, 0);
  EXPECT_EQ(b.status.code, 0);
}

TEST_F(KeywordTest, AKeywordWhoseValuesRunPastTheEndIsAReadFailure) {
  put_service("[generale]\norologio, 7, 0\n");
  EXPECT_THROW(read_service_description(b, fs), ReadFailure);
}

TEST_F(KeywordTest, ANumberOutsideItsWidthIsAReadFailure) {
  put_service("[generale]\nsabbia, 32768\n[fine]\n");
  EXPECT_THROW(read_service_description(b, fs), ReadFailure);
}

TEST_F(KeywordTest, AnEmptyServiceDescriptionIsAReadFailure) {
  put_service("");
  EXPECT_THROW(read_service_description(b, fs), ReadFailure);
}

TEST_F(KeywordTest, AMissingServiceDescriptionIsAFileError) {
  EXPECT_THROW(read_service_description(b, fs), FileError);
}

TEST_F(KeywordTest, AStationNameWithACommaEndsThereAndItsRestIsAField) {
  read(
      "[generale]\nstazione, 0, 26, 300, 0,0,0, 0,0,0, 0,0,0, 0, 7,0,0, Nord, sabbia, 9\n[fine]\n");
  EXPECT_EQ(slot(1).testo, "Nord");
  EXPECT_EQ(slot(kSlotCabClock).intero1, 9);
}

}  // namespace
}  // namespace brevanto::testing

// Every rejection explained in the author's terms, at the entry's
// FILE:LINE:COLUMN: one mistake at a time in a sound scenario.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "scenario_check.h"

namespace brevanto {
namespace {

using testing::check_scenario;
using testing::edited;
using testing::kSoundLine;
using testing::kSoundService;

// `status` is the expected exit status. `headlines` is the expected first line of every diagnostic
// and note, with the scratch folder stripped from paths.
struct Case {
  const char* what;
  std::string line, service;
  int status;
  std::string headlines;
};

TEST(RejectionsTest, EachRejectionSaysWhatAndWhere) {
  // The sound service's signal line with its CRLF. The first case replaces it and "[fine]" to end
  // the file inside a segnale.
  const std::string signal = "segnale, 1400, 2,4,1,1,0, 2,2,1,1, 255\r\n";
  // The track bound is worked in the messages: a 3000 m line plus 7000 m ends the track at 10000
  // m. A signal may stand at most at 9900 m and a station at most at 9200 m; 99999 overflows the
  // 16-bit range -32768 to 32767.
  const std::vector<Case> cases{
      {"the sound scenario", kSoundLine, kSoundService, 0, ""},
      {"a value missing at the end of the file", kSoundLine,
       edited(kSoundService, signal + "[fine]\r\n", "segnale, 1400, 2, 4"), 2,
       "P_P1-.txt:5:1: error: the file ends before the last value of 'segnale', which takes 11 "
       "values (code 25)\n"},
      {"a number too large for its field", kSoundLine,
       edited(kSoundService, "[fine]", "orologio, 7, 0, 99999\r\n[fine]"), 2,
       "P_P1-.txt:6:17: error: the number 99999 of 'orologio' does not fit its field, which "
       "holds -32768 to 32767 (code 25)\n"},
      {"an entry before the start of the line", kSoundLine,
       edited(kSoundService, "[fine]", "abbattimento, -100, 1\r\n[fine]"), 2,
       "P_P1-.txt:6:1: error: this entry reaches cell -2, before the start of the line (code "
       "25)\n"},
      {"a text longer than its field", kSoundLine,
       edited(kSoundService, "INIZIO", std::string(70000, 'x')), 2,
       "P_P1-.txt:4:1: error: the text is 70000 bytes long; its field holds at most 65535 (code "
       "25)\n"},
      {"a position beyond the track", kSoundLine,
       edited(kSoundService, "segnale, 1400", "segnale, 12000"), 2,
       "P_P1-.txt:5:1: error: position 12000 m lies beyond the end of the track: this entry may "
       "stand at most at 9900 m (the track ends at 10000 m, 7000 m past the line's length) (code "
       "15, at 12000 m)\n"},
      {"a station beyond the track", kSoundLine,
       edited(kSoundService, "stazione, 0,", "stazione, 9500,"), 2,
       "P_P1-.txt:4:1: error: position 9500 m lies beyond the end of the track: a station may "
       "stand at most at 9200 m (the track ends at 10000 m, 7000 m past the line's length) (code "
       "15, at 9500 m)\n"},
      {"a signal on a board's cell", kSoundLine,
       edited(kSoundService, "segnale, 1400", "segnale, 450"), 2,
       "P_P1-.txt:5:1: error: signal on an occupied cell: cell 10 already holds the indication "
       "board of line 6 of the line description, at 425 m (code 16, at 450 m)\n"
       "P_linea.txt:6:1: note: the indication board was laid by this entry\n"},
      {"two stations too close", kSoundLine,
       edited(kSoundService, "[fine]",
              "stazione, 700, 23, 500, 0,0,0, 0,0,0, 4,1,1, 1, 7,5,0, DUE\r\n[fine]"),
       2,
       "P_P1-.txt:6:1: error: the station begins at 450 m, less than 350 m after the previous "
       "station 'INIZIO' ends at 250 m (code 22, at 700 m)\n"},
      {"a signal in the reserved cell 1", kSoundLine,
       edited(kSoundService, "segnale, 1400", "segnale, 10"), 1,
       "P_P1-.txt:5:1: error: the signal of line 5, at 10 m puts a value into dato1 of cell 1, "
       "which the build keeps for its integrity marker; move it to 76 m or later, past cell 1 ( "
       "Errore n. 1250)\n"},
  };
  // One mistake per case against the sound scenario; an empty headlines string means no diagnostic
  // was printed.
  for (const Case& c : cases) {
    const testing::Checked got = check_scenario(c.line, c.service);
    EXPECT_EQ(got.status, c.status) << c.what << "\n" << got.err;
    EXPECT_EQ(got.headlines, c.headlines) << c.what << "\n" << got.err;
  }
  // The system's own message comes first, as the installer shows it.
  const testing::Checked integrity =
      check_scenario(kSoundLine, edited(kSoundService, "segnale, 1400", "segnale, 10"));
  EXPECT_EQ(integrity.err.rfind(" Errore n. 1250\n", 0), 0u) << integrity.err;
}

}  // namespace
}  // namespace brevanto

// Warnings for accepted data that loses or changes what the author wrote:
// one mistake at a time in a sound scenario, each said at its
// FILE:LINE:COLUMN; sound variants, the embedded scenario, the fixtures and
// generated scenarios stay silent.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "generator/generator.h"
#include "platform/cp1252.h"
#include "scenario_check.h"
#include "sources/embedded_scenario.h"
#include "support/support.h"

namespace brevanto {
namespace {

using testing::check_scenario;
using testing::edited;
using testing::kSoundLine;
using testing::kSoundService;

struct Case {
  const char* what;
  std::string line, service;
  std::string headlines;
};

const std::string kSignal = "segnale, 1400, 2,4,1,1,0, 2,2,1,1, 255";

std::string service_with(const std::string& from, const std::string& to) {
  return edited(kSoundService, from, to);
}

TEST(WarningsTest, EachMistakeIsSaidAtItsPlace) {
  const std::vector<Case> cases{
      {"a signal with ten values", kSoundLine,
       service_with(kSignal, "segnale, 1400, 2,4,1,1,0, 2,2,1,1\r\n" + kSignal),
       "P_P1-.txt:5:1: warning: 'segnale' takes 11 values; its 11th (tempo) is read from "
       "'segnale' on line 6, so what follows is read out of step [too-few-values]\n"
       "P_P1-.txt:6:1: note: the 11th value is read here\n"},
      {"a station without its name", kSoundLine, service_with(", INIZIO", ""),
       "P_P1-.txt:4:1: warning: 'stazione' takes 17 values; its 17th (name) is read from "
       "'segnale' on line 5, so what follows is read out of step [too-few-values]\n"
       "P_P1-.txt:5:1: note: the 17th value is read here\n"},
      {"a value too many", kSoundLine, service_with("velocita, 0, 90", "velocita, 0, 90, 5"),
       "P_P1-.txt:2:18: warning: 'velocita' takes 2 values; '5' and what follows on this line "
       "stand where a keyword is expected and are ignored [too-many-values]\n"},
      {"a decimal comma", kSoundLine, service_with("velocita, 0, 90", "velocita, 0, 1,5"),
       "P_P1-.txt:2:16: warning: 'velocita' takes 2 values; '5' and what follows on this line "
       "stand where a keyword is expected and are ignored (a decimal comma splits one value in "
       "two: write whole numbers) [too-many-values]\n"},
      {"a word for a number", kSoundLine, service_with("velocita, 0, 90", "velocita, 0, settanta"),
       "P_P1-.txt:2:14: warning: 'settanta' is not a number and reads as 0 ('velocita', value "
       "speed) [not-a-number]\n"},
      {"a unit after a number", kSoundLine, service_with("segnale, 1400", "segnale, 1400m"),
       "P_P1-.txt:5:10: warning: '1400m' reads as 1400: the characters after the number are "
       "ignored [number-with-text]\n"},
      {"a thousands dot", edited(kSoundLine, "3000", "3.000"), kSoundService,
       "P_linea.txt:2:21: warning: '3.000' reads as 3: a dot is a decimal point, not a thousands "
       "separator; write the number without it [thousands-dot]\n"},
      {"semicolons between values", kSoundLine, service_with("velocita, 0, 90", "velocita; 0; 90"),
       "P_P1-.txt:2:1: warning: 'velocita; 0; 90' holds values separated by blanks, tabs or "
       "semicolons, which make one field: separate them with commas; 'velocita' reads its values "
       "from the fields after it [separator]\n"},
      {"tabs between values", kSoundLine, service_with("velocita, 0, 90", "velocita\t0\t90"),
       "P_P1-.txt:2:1: warning: 'velocita\t0\t90' holds values separated by blanks, tabs or "
       "semicolons, which make one field: separate them with commas; 'velocita' reads its values "
       "from the fields after it [separator]\n"},
      {"no [generale] in the service description", kSoundLine,
       service_with("[generale]", "[inizio]"),
       "P_P1-.txt:1: warning: the service description has no '[generale]', so none of its 4 "
       "entries is read: no station, no signal, speed 0 everywhere [no-generale]\n"},
      {"a service description that sets nothing", kSoundLine, "[generale]\r\n[fine]\r\n",
       "P_P1-.txt:1:1: warning: the service description sets nothing after '[generale]': no "
       "station, no signal, speed 0 everywhere [sets-nothing]\n"},
      {"no section header in the line description",
       "[generale]\r\nlunghezza percorso, 3000\r\ncurvas5, 500, 300\r\n"
       "cartello_indicatore, 425, (A)\r\n",
       kSoundService,
       "P_linea.txt:3:1: warning: no header such as '[curve]' closes the general section, so it "
       "runs to the end of the file and its 2 body entries (curves, gradients, tunnels, boards) "
       "are ignored [no-section-header]\n"},
      {"a position beyond the line's end", kSoundLine,
       service_with("segnale, 1400", "segnale, 4000"),
       "P_P1-.txt:5:1: warning: position 4000 m lies beyond the line's length of 3000 m, in the "
       "stretch of track past its end [beyond-line-end]\n"},
      {"speed limits going backwards", kSoundLine,
       service_with("aderenza, 0, 100", "velocita, 900, 60\r\nvelocita, 500, 30"),
       "P_P1-.txt:4:1: warning: 'velocita' at 500 m comes after one at 900 m: positions must "
       "grow, so the line before it is never written [profile-backwards]\n"},
      {"no speed limit from 0", kSoundLine, service_with("velocita, 0, 90", "velocita, 500, 90"),
       "P_P1-.txt:2:1: warning: the first speed limit starts at 500 m: the line before it has a "
       "speed limit of 0 km/h; add 'velocita, 0, ...' [no-speed-from-0]\n"},
      {"a clock out of range", kSoundLine,
       service_with("aderenza, 0, 100", "aderenza, 0, 100\r\norologio, 25, 0, 0"),
       "P_P1-.txt:4:1: warning: the clock 25:0:0 is no time of day (hours 0 to 23, minutes and "
       "seconds 0 to 59); the simulator takes the values as they are [clock-out-of-range]\n"},
      {"a comment line with a comma", kSoundLine,
       service_with("aderenza, 0, 100", "aderenza, 0, 100\r\n-- prima fermata, stazione nuova"),
       "P_P1-.txt:4:19: warning: the comment on this line holds a comma: the field after it, "
       "'stazione nuova', is read as the entry 'stazione' [comment-entry]\n"
       "P_P1-.txt:4:19: error: station length is not a multiple of 100 (code 9, at 0 m)\n"},
      {"a third comment line in a row", kSoundLine,
       service_with("aderenza, 0, 100", "aderenza, 0, 100\r\n-- uno\r\n-- due\r\n-- segnale tre"),
       "P_P1-.txt:6:1: warning: this is comment number 3 in a row, which is read as an entry: "
       "'segnale' [comment-read]\n"
       "P_P1-.txt:6:1: error: the signal of line 6, at 0 m puts a value into dato1 of cell 1, "
       "which the build keeps for its integrity marker; move it to 76 m or later, past cell 1 ( "
       "Errore n. 1250)\n"},
      {"a source saved as UTF-8", kSoundLine, service_with("INIZIO", "CITT\xC3\x80"),
       "P_P1-.txt:4:54: warning: this file is saved as UTF-8, but sources are read as "
       "Windows-1252: 'CITT\xC3\x80' will show as 'CITT\xC3\x83\xE2\x82\xAC'; save it as "
       "Windows-1252 [encoding]\n"},
      {"a source saved as UTF-16", kSoundLine, std::string("\xFF\xFE[\0g\0", 6),
       "P_P1-.txt:1: warning: this file is saved as UTF-16, but sources are read as "
       "Windows-1252, one byte a character: no keyword is recognised; save it as Windows-1252 "
       "[encoding]\n"},
      {"a mistyped keyword past a rejection", kSoundLine,
       service_with(kSignal, "segnale, 450, 2,4,1,1,0, 2,2,1,1, 255\r\nsegnal, 5000"),
       "P_P1-.txt:6:1: warning: 'segnal' is no keyword and is ignored; did you mean 'segnale'? "
       "[near-keyword]\n"
       "P_P1-.txt:5:1: error: signal on an occupied cell: cell 10 already holds the indication "
       "board of line 6 of the line description, at 425 m (code 16, at 450 m)\n"
       "P_linea.txt:6:1: note: the indication board was laid by this entry\n"},
  };
  for (const Case& c : cases) {
    const testing::Checked got = check_scenario(c.line, c.service);
    EXPECT_EQ(got.headlines, c.headlines) << c.what << "\n" << got.err;
  }
}

TEST(WarningsTest, SoundVariantsStaySilent) {
  const std::vector<std::pair<const char*, std::string>> services{
      {"LF line ends", testing::without(kSoundService, "\r")},
      {"a Windows-1252 accented name", service_with("INIZIO", "CITT\xC0")},
      {"comment lines", service_with("aderenza", "-- la linea\r\n- prova\r\naderenza")},
      {"an entry spread over two lines", service_with("2,4,1,1,0, 2,2", "2,4,1,1,0\r\n2,2")},
      {"blanks alone between the clock's numbers",
       service_with("[fine]", "orologio, 7 0 45\r\n[fine]")},
  };
  for (const auto& [what, service] : services) {
    const testing::Checked got = check_scenario(kSoundLine, service);
    EXPECT_EQ(got.status, 0) << what;
    EXPECT_EQ(got.err, "") << what;
  }
}

// The text of a scenario folder's file as the installer writes it.
std::string as_written(std::string_view utf8) {
  std::string crlf;
  for (char c : utf8) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return utf8_to_cp1252(crlf).value();
}

TEST(WarningsTest, TheScenariosWeShipAndGenerateStaySilent) {
  std::vector<std::pair<std::string, std::string>> scenarios{
      {as_written(embedded::linea), as_written(embedded::treno)},
      {as_written(read_file(BREVANTO_FIXTURES "/second_scenario/linea.txt")),
       as_written(read_file(BREVANTO_FIXTURES "/second_scenario/treno.txt"))},
  };
  for (auto [length, seed] : {std::pair{20000, 1}, {150000, 7}, {1000000, 1}}) {
    const GeneratedSources g = generate_scenario(length, static_cast<uint64_t>(seed));
    scenarios.emplace_back(g.line_description, g.service_description);
  }
  for (const auto& [line, service] : scenarios) {
    const testing::Checked got = check_scenario(line, service);
    EXPECT_EQ(got.status, 0) << got.err;
    EXPECT_EQ(got.err, "");
  }
}

}  // namespace
}  // namespace brevanto

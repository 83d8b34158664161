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

// One authoring mistake to check: `line` and `service` are the whole texts of the line description
// and the service description handed to check_scenario. `headlines` is the exact report text
// expected back, every warning, error and note in the order the check gives them.
struct Case {
  const char* what;
  std::string line, service;
  // Each headline is FILE:LINE:COLUMN, or FILE:LINE for a whole-file finding, then warning, error
  // or note, then the message. A bracketed tag closes a warning. A note points at a second place
  // tied to the headline before it, such as where a lost value is read from, or the warning an
  // error probably follows from.
  std::string headlines;
  // The default of -1 leaves the status unchecked. A case that gives 0 pins that its warnings
  // leave the status at 0, and one that gives 2 pins the status of its error. Some cases with an
  // error still leave the status unchecked.
  int status = -1;  // the exit status, when the case says
};

// Derives a line description from the sound one through testing::edited. The case then differs
// from a silent source only by the text swapped in, so any headline comes from that change.
std::string line_with(const std::string& from, const std::string& to) {
  return edited(kSoundLine, from, to);
}

// "[g" in UTF-16, little-endian, with no byte-order mark.
std::string utf16(std::string_view text) {
  // Puts a NUL after every byte. For ASCII text this is the little-endian UTF-16 form with no
  // byte-order mark: "ab" becomes the four bytes 'a', NUL, 'b', NUL. A byte above 0x7F is not
  // transcoded.
  std::string wide;
  for (char c : text) wide += std::string{c, '\0'};
  return wide;
}

// A sound signal entry used as the anchor for edits in kSoundService. After 'segnale' it holds 11
// values: 1400, then five, then four, then 255. That is the count the 'segnale' messages name, so
// dropping the last value of a copy makes the 11th come from the next line.
const std::string kSignal = "segnale, 1400, 2,4,1,1,0, 2,2,1,1, 255";

// Derives a service description from the sound one through testing::edited, in the same way
// line_with does for the line description.
std::string service_with(const std::string& from, const std::string& to) {
  return edited(kSoundService, from, to);
}

// A slowdown entry starting at 2500 m. One case swaps it in for kSignal, ahead of a signal at 1300
// m. That signal collides with the slowdown's warning board, which the error reports in cell 27.
const std::string kSlowdown = "rallentamento, 2500, 30, 200, 1, 0, 0";

// Runs every case through check_scenario and compares the report as one string. A headline that
// moves, changes wording, or appears in addition fails the case, and so does a change in the order
// of headlines.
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
       "P_P1-.txt:1: error: the service description has no '[generale]', so none of its 4 "
       "entries is read: no station, no signal, speed 0 everywhere; write '[generale]' before "
       "them\n",
       2},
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
       "P_P1-.txt:5:14: error: station length is not a multiple of 100 (code 9, at 0 m)\n"
       "P_P1-.txt:4:19: note: the error probably follows from this warning: the reading was out "
       "of step from here [comment-entry]\n"},
      {"a tab after a station's keyword", kSoundLine, service_with("stazione, 0,", "stazione\t0,"),
       "P_P1-.txt:4:1: warning: 'stazione\t0' holds values separated by blanks, tabs or "
       "semicolons, which make one field: separate them with commas; 'stazione' reads its values "
       "from the fields after it [separator]\n"
       "P_P1-.txt:4:13: error: station position is not a multiple of 50 (code 8, at 23 m)\n"
       "P_P1-.txt:4:1: note: the error probably follows from this warning: the reading was out "
       "of step from here [separator]\n",
       2},
      // The values after the lost one are read one place early: the name,
      // read as a number, is no news.
      {"a semicolon in a station's values", kSoundLine,
       service_with("0,0,0, 4,1,1", "0;0,0, 4,1,1"),
       "P_P1-.txt:4:1: warning: 'stazione' takes 17 values; its 17th (name) is read from "
       "'segnale' on line 5, so what follows is read out of step [too-few-values]\n"
       "P_P1-.txt:5:1: note: the 17th value is read here\n"
       "P_P1-.txt:4:30: warning: '0;0' reads as 0: a semicolon does not separate values and what "
       "follows it is lost; separate values with commas [semicolon]\n",
       0},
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
       "P_P1-.txt:1: error: this file is saved as UTF-16, but sources are read as "
       "Windows-1252, one byte a character: no keyword is recognised and none of its entries "
       "is read; save it as Windows-1252\n",
       2},
      {"a source saved as UTF-16 without a byte-order mark", kSoundLine, utf16(kSoundService),
       "P_P1-.txt:1: error: this file is saved as UTF-16, but sources are read as "
       "Windows-1252, one byte a character: no keyword is recognised and none of its entries "
       "is read; save it as Windows-1252\n",
       2},
      {"bytes that are no text", kSoundLine,
       std::string("\x8F\x03\x00\xA7\x19\x00\x00\x41\r\n\x05\x00\xFF\x10\x00\x01\x02\x00", 18),
       "P_P1-.txt:1: warning: this file holds 12 bytes that are no characters (NUL or control "
       "characters), the first on this line: it is not text as written by an editor; save the "
       "source as text in Windows-1252 [encoding]\n"
       "P_P1-.txt:1: error: the service description has no '[generale]', so nothing of it is "
       "read: no station, no signal, speed 0 everywhere; write '[generale]' before its "
       "entries\n",
       2},
      {"a tunnel that ends before it starts",
       line_with("[indicazioni]", "[montagne]\r\nmontagna, 2400, 1300, 1\r\n[indicazioni]"),
       kSoundService,
       "P_linea.txt:6:1: warning: this tunnel ends at 1300 m, before its start at 2400 m, so it "
       "covers no cell and is left out; give its start first [tunnel-empty]\n",
       0},
      {"a board text whose quote is never closed", line_with("(A)", "\"(A)"), kSoundService,
       "P_linea.txt:6:27: warning: the double quote that opens this text is never closed: the "
       "text runs to the end of the file, taking in every entry after it and '[fine]'; close it "
       "on this line [unclosed-quote]\n"},
      {"a board text whose quote is closed a line later",
       line_with("(A)", "\"(A)\r\ncartello_indicatore, 1425, (B)\""), kSoundService,
       "P_linea.txt:6:27: warning: the double quote that opens this text is closed only on line "
       "7: the text takes in every line and entry up to there [unclosed-quote]\n"},
      {"keywords in English",
       line_with("[curve]", "[curve]\r\ngradient, 0, 5\r\ntunnel, 100, 400, 1\r\ncurve, 200, 300"),
       service_with(kSignal, kSignal + "\r\nsignal, 2000\r\nstation, 2500"),
       "P_linea.txt:4:1: warning: 'gradient' is no keyword and is ignored (keywords are "
       "Italian); did you mean 'pendenza'? [near-keyword]\n"
       "P_linea.txt:5:1: warning: 'tunnel' is no keyword and is ignored (keywords are Italian); "
       "did you mean 'montagna'? [near-keyword]\n"
       "P_linea.txt:6:1: warning: 'curve' is no keyword and is ignored (keywords are Italian): a "
       "curve to the left is 'curvas' and its class, to the right 'curvad' and its class (1 to "
       "6), as in 'curvas5' [near-keyword]\n"
       "P_P1-.txt:6:1: warning: 'signal' is no keyword and is ignored (keywords are Italian); "
       "did you mean 'segnale'? [near-keyword]\n"
       "P_P1-.txt:7:1: warning: 'station' is no keyword and is ignored (keywords are Italian); "
       "did you mean 'stazione'? [near-keyword]\n",
       0},
      {"a kilometre reference point off its step",
       line_with("3000\r\n", "3000\r\nprogressiva chilometrica due, 0, 1025, 0\r\n"), kSoundService,
       "P_linea.txt:3:34: error: the second value of the kilometre reference point 'due', 1025, "
       "is not a multiple of 50, as its first two values must be (code 2)\n",
       2},
      {"a curve past the plan geometry", line_with("curvas5, 500, 300", "curvas5, 500, 30000"),
       kSoundService,
       "P_linea.txt:4:1: error: this entry runs the plan geometry to metre 30500, past its last "
       "metre 10000 (the line's length plus 7000 m) (code 25)\n",
       2},
      {"a number too large for its field", kSoundLine,
       service_with("velocita, 0, 90", "velocita, 0, 0099999999999"),
       "P_P1-.txt:2:14: error: the number 0099999999999 of 'velocita' does not fit its field, "
       "which holds -2147483648 to 2147483647 (code 25)\n",
       2},
      {"a station off its step of 50 m", kSoundLine, service_with("stazione, 0,", "stazione, 25,"),
       "P_P1-.txt:4:11: error: station position is not a multiple of 50 (code 8, at 25 m)\n", 2},
      {"a station length off its step of 100 m", kSoundLine, service_with("23, 500,", "23, 550,"),
       "P_P1-.txt:4:18: error: station length is not a multiple of 100 (code 9, at 0 m)\n", 2},
      {"a signal on a slowdown's warning board", kSoundLine,
       service_with(kSignal, kSlowdown + "\r\nsegnale, 1300, 2,4,1,1,0, 2,2,1,1, 255"),
       // The board stands 1200 m before the slowdown's start, and the message says so.
       "P_P1-.txt:6:1: error: signal on an occupied cell: cell 27 already holds the slowdown "
       "warning board of line 5, at 1300 m (code 16, at 1300 m)\n"
       "P_P1-.txt:5:1: note: the slowdown warning board was laid by this entry\n",
       2},
      {"a mistyped keyword past a rejection", kSoundLine,
       service_with(kSignal, "segnale, 450, 2,4,1,1,0, 2,2,1,1, 255\r\nsegnal, 5000"),
       "P_P1-.txt:6:1: warning: 'segnal' is no keyword and is ignored; did you mean 'segnale'? "
       "[near-keyword]\n"
       "P_P1-.txt:5:1: error: signal on an occupied cell: cell 10 already holds the indication "
       "board of line 6 of the line description, at 425 m (code 16, at 450 m)\n"
       "P_linea.txt:6:1: note: the indication board was laid by this entry\n"},
  };
  // Every case is compared even after one fails, so a single run lists every mistake whose report
  // changed.
  for (const Case& c : cases) {
    const testing::Checked got = check_scenario(c.line, c.service);
    // On a mismatch the case label and got.err are streamed beside the comparison, showing what
    // else the check wrote for that case.
    EXPECT_EQ(got.headlines, c.headlines) << c.what << "\n" << got.err;
    // Cases left at -1 skip this check.
    if (c.status >= 0) {
      EXPECT_EQ(got.status, c.status) << c.what;
    }
  }
}

// Each variant writes the sound service description in another accepted way, and must give status
// 0 with nothing in err. The comment-lines variant holds two comment lines in a row, one short of
// the third that the [comment-read] case warns about. The blanks in 'orologio, 7 0 45' must not
// draw the [separator] warning that tabs and semicolons after 'velocita' do.
TEST(WarningsTest, SoundVariantsStaySilent) {
  // testing::without drops every CR, so the same entries are read with LF line ends alone.
  const std::vector<std::pair<const char*, std::string>> services{
      {"LF line ends", testing::without(kSoundService, "\r")},
      {"a Windows-1252 accented name", service_with("INIZIO", "CITT\xC0")},
      {"comment lines", service_with("aderenza", "-- la linea\r\n- prova\r\naderenza")},
      {"an entry spread over two lines", service_with("2,4,1,1,0, 2,2", "2,4,1,1,0\r\n2,2")},
      {"blanks alone between the clock's numbers",
       service_with("[fine]", "orologio, 7 0 45\r\n[fine]")},
  };
  // No headlines are compared here: an empty err already rules out every warning, error and note.
  for (const auto& [what, service] : services) {
    const testing::Checked got = check_scenario(kSoundLine, service);
    EXPECT_EQ(got.status, 0) << what;
    EXPECT_EQ(got.err, "") << what;
  }
}

// The text of a scenario folder's file as the installer writes it.
std::string as_written(std::string_view utf8) {
  // Turns each LF into CR LF, then converts to Windows-1252: "a\nb" becomes "a\r\nb" before
  // conversion. value() unwraps the conversion result, so the text given must be one the
  // conversion accepts.
  std::string crlf;
  for (char c : utf8) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return utf8_to_cp1252(crlf).value();
}

// The embedded scenario, the second fixture and three generated scenarios must each give status 0
// and an empty err. A warning that fires on shipped or generated data would otherwise go unseen
// here.
TEST(WarningsTest, TheScenariosWeShipAndGenerateStaySilent) {
  // The embedded texts and the fixture files are brought to CR LF and Windows-1252 through
  // as_written before checking.
  std::vector<std::pair<std::string, std::string>> scenarios{
      {as_written(embedded::linea), as_written(embedded::treno)},
      {as_written(read_file(BREVANTO_FIXTURES "/second_scenario/linea.txt")),
       as_written(read_file(BREVANTO_FIXTURES "/second_scenario/treno.txt"))},
  };
  // Three line lengths, 20000, 150000 and 1000000, with seeds 1, 7 and 1. The seed is widened to
  // uint64_t for generate_scenario.
  for (auto [length, seed] : {std::pair{20000, 1}, {150000, 7}, {1000000, 1}}) {
    const GeneratedSources g = generate_scenario(length, static_cast<uint64_t>(seed));
    // Generated descriptions are taken as generate_scenario returns them, with no as_written step.
    scenarios.emplace_back(g.line_description, g.service_description);
  }
  for (const auto& [line, service] : scenarios) {
    const testing::Checked got = check_scenario(line, service);
    // got.err is printed on a status mismatch; the next check then requires err to be empty even
    // when the status is 0.
    EXPECT_EQ(got.status, 0) << got.err;
    EXPECT_EQ(got.err, "");
  }
}

}  // namespace
}  // namespace brevanto

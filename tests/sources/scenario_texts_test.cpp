// The five texts the installer writes, as they land on disk: names, sizes,
// line counts and the lines that a careless edit or a line-end conversion
// would spoil first.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fnv1a.h"
#include "platform/memory_file_system.h"
#include "sources/text_writer.h"

namespace brevanto {
namespace {

using Writer = void (*)(FileSystem&, const ScenarioPaths&);

// The lines of a written file; every line must end with CR LF.
std::vector<std::string> lines_of(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    const size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "text after the last CR LF";
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// The names of the scenario's files, as the build derives them from the
// embedded identity; each writer must pick its own.
ScenarioPaths paths() {
  ScenarioPaths p;
  p.line_description = "/s/Brevanto_linea.txt";
  p.service_description = "/s/Brevanto_L47100-.txt";
  p.geometry_file = "/s/Brevanto_linea.dat";
  p.slot_file = "/s/Brevanto_L47100.sim";
  p.track_file = "/s/Brevanto_L47100.dat";
  p.train_card = "/s/Brevanto_L47100_scheda_treno.txt";
  p.slowdown_order = "/s/Brevanto_L47100_rallentamenti.txt";
  p.notes = "/s/Brevanto_L47100_note.txt";
  return p;
}

// Runs one writer into a fresh in-memory folder and gives back its file.
std::string written(Writer writer, const std::string& file_name) {
  MemoryFileSystem fs;
  writer(fs, paths());
  EXPECT_EQ(fs.files().size(), 1u);
  EXPECT_TRUE(fs.files().count("/s/" + file_name)) << file_name;
  return fs.files()["/s/" + file_name];
}

TEST(ScenarioTexts, EachWriterMakesItsOwnFileWithItsExactBytes) {
  struct Text {
    Writer writer;
    std::string file_name;
    size_t size;
    size_t lines;
    uint64_t hash;
  };
  const std::vector<Text> texts = {
      {dati_linea, "Brevanto_linea.txt", 1225, 33, 7334309581966327883ull},
      {dati_treno, "Brevanto_L47100-.txt", 1543, 34, 13935028761366360602ull},
      {dati_note, "Brevanto_L47100_note.txt", 3015, 62, 120921230827053237ull},
      {dati_rallentamenti, "Brevanto_L47100_rallentamenti.txt", 3283, 46, 1093190132253898200ull},
      {dati_scheda, "Brevanto_L47100_scheda_treno.txt", 3733, 49, 1723891169396132606ull},
  };
  // A deliberate change to a text shows here as a changed hash, to be taken
  // again once the new bytes are checked.
  for (const Text& t : texts) {
    const std::string bytes = written(t.writer, t.file_name);
    EXPECT_EQ(bytes.size(), t.size) << t.file_name;
    EXPECT_EQ(lines_of(bytes).size(), t.lines) << t.file_name;
    EXPECT_EQ(fnv1a(bytes), t.hash) << t.file_name;
    EXPECT_EQ(bytes.find(kEndMarker), std::string::npos) << t.file_name;
  }
}

TEST(ScenarioTexts, LineDescriptionKeepsItsBoardsAndSpacing) {
  const auto lines = lines_of(written(dati_linea, "Brevanto_linea.txt"));
  ASSERT_EQ(lines.size(), 33u);
  EXPECT_EQ(lines[1], "lunghezza percorso,    19000");
  EXPECT_EQ(lines[25], "cartello_indicatore,  250,   (INIZIO  )(TRATTA  )(BREVANTO)");
  EXPECT_EQ(lines[31], "cartello_indicatore,  9950,   (FINE    )(TRATTA  )(BREVANTO)");
  EXPECT_EQ(lines[32], "[fine]");
}

TEST(ScenarioTexts, ServiceDescriptionKeepsItsClockAndEmptySections) {
  const auto lines = lines_of(written(dati_treno, "Brevanto_L47100-.txt"));
  ASSERT_EQ(lines.size(), 34u);
  EXPECT_EQ(lines[4], "orologio,    7               0             45 ");
  EXPECT_EQ(lines[13],
            "stazione,    1000, 26,  300,  0, 0, 0,  0,0,0,  0,0,0,   60,   7, 7, 0, Milano - P.ta "
            "venezia");
  EXPECT_EQ(lines[19], "[rallentamenti]");
  EXPECT_EQ(lines[20], "[segnali]");
  EXPECT_EQ(lines[32], "[codici]");
  EXPECT_EQ(lines[33], "[fine]");
}

TEST(ScenarioTexts, TrainCardHasFourEmptyLinesAndKeepsTrailingSpaces) {
  const auto lines = lines_of(written(dati_scheda, "Brevanto_L47100_scheda_treno.txt"));
  ASSERT_EQ(lines.size(), 49u);
  for (size_t n : {1, 2, 12, 49}) EXPECT_EQ(lines[n - 1], "") << "line " << n;
  EXPECT_EQ(lines[8], " |  CLASSIFICAZIONE  |              |  MASSA BLOCCATA   |       ");
  EXPECT_EQ(lines[4],
            " |   TRENO n.47100   |                   da: Milano P.ta Venezia   |    V90 C     |");
  const std::string blank_row =
      " |     |     |          |     |                            |                |     |";
  for (size_t n = 35; n <= 47; ++n) EXPECT_EQ(lines[n - 1], blank_row) << "line " << n;
  EXPECT_EQ(lines[47], lines[15]);  // the timetable separator closes the table
}

TEST(ScenarioTexts, SlowdownOrderTellsItsTwoRulesApart) {
  const auto lines = lines_of(written(dati_rallentamenti, "Brevanto_L47100_rallentamenti.txt"));
  ASSERT_EQ(lines.size(), 46u);
  EXPECT_EQ(lines[3], " " + std::string(80, '_'));
  EXPECT_EQ(lines[7], "  " + std::string(79, '_'));
  EXPECT_EQ(lines[1], "                               Modulo M. 3");
  EXPECT_EQ(lines[45], "     i giorni esclusi i seguenti:.........");
}

TEST(ScenarioTexts, NotesHaveTheirLineLengthsAndSingleByteAccents) {
  const std::string bytes = written(dati_note, "Brevanto_L47100_note.txt");
  const auto lines = lines_of(bytes);
  // Every line's length in bytes, which is its length in characters.
  const std::vector<size_t> lengths = {
      21, 0,  6,  97, 95, 86, 0,  24, 92, 92, 92, 90, 90, 21, 0,  22, 83, 76, 75, 75, 73,
      72, 72, 73, 74, 75, 76, 83, 17, 14, 14, 22, 0,  45, 0,  28, 26, 21, 21, 83, 59, 23,
      46, 0,  95, 95, 96, 94, 91, 14, 0,  14, 0,  68, 65, 38, 0,  67, 0,  0,  0,  0};
  ASSERT_EQ(lines.size(), lengths.size());
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].size(), lengths[i]) << i + 1;

  EXPECT_EQ(lines[36], "Velocit\xE0 massima  : 90 KMH");
  EXPECT_EQ(lines[37], "N\xB0 stazioni       : 5");
  for (size_t n = 36; n <= 43; ++n) EXPECT_EQ(lines[n - 1][18], ':') << "line " << n;
  EXPECT_EQ(lines[19].back(), ' ');
  for (size_t n : {4, 12, 46, 48, 49}) EXPECT_EQ(lines[n - 1].back(), ' ') << "line " << n;
  EXPECT_EQ(lines[13].back(), ':');
  EXPECT_EQ(lines[44].substr(0, 4), "P.S.");
  const std::string ending = "Per eventuali critiche, commenti e consigli non esitate a scrivermi";
  EXPECT_TRUE(bytes.ends_with(ending + "\r\n\r\n\r\n\r\n\r\n"));
  // Only the accents the notes are meant to hold leave ASCII.
  for (unsigned char c : bytes) {
    if (c >= 0x80) {
      EXPECT_TRUE(c == 224 || c == 232 || c == 249 || c == 176) << int{c};
    }
  }
}

}  // namespace
}  // namespace brevanto

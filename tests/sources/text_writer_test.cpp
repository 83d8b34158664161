// The embedded text writer and the turning of an embedded text into a list.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/memory_file_system.h"
#include "sources/text_writer.h"

namespace brevanto {
namespace {

const std::string kPath = "/scenario/out.txt";
// A std::string copy of the marker, so it can be joined to other strings with +.
const std::string kMarker{kEndMarker};

TEST(WriteTextList, WritesEachLineWithCrLfAsItStands) {
  MemoryFileSystem fs;
  write_text_list(fs, kPath, {"[generale]", "", "  spazi  ", "citt\xE0", kMarker});
  // Each line is written byte for byte and followed by CR LF, whether it is empty, padded or holds
  // a Windows-1252 byte. The marker ends the list without being written itself.
  EXPECT_EQ(fs.files().at(kPath), "[generale]\r\n\r\n  spazi  \r\ncitt\xE0\r\n");
}

TEST(WriteTextList, ReplacesALongerLeftoverFileCompletely) {
  MemoryFileSystem fs;
  fs.files()[kPath] = std::string(5000, 'x') + "\r\nold tail\r\n";
  write_text_list(fs, kPath, {"a", "b", kMarker});
  // Nothing of the older, longer content survives, so the file is replaced rather than overwritten
  // in place.
  EXPECT_EQ(fs.files().at(kPath), "a\r\nb\r\n");
}

TEST(WriteTextList, StopsAtTheFirstExactEndMarkerAndNeverWritesIt) {
  MemoryFileSystem fs;
  // Only the whole line, with its case, is the marker.
  write_text_list(
      fs, kPath,
      {"Riferimento fine del file", kMarker + " ", "x " + kMarker, kMarker, "after", kMarker});
  // A marker with a trailing space, or with text before it, is an ordinary line. Writing stops at
  // the first exact marker, so "after" and the second marker never appear.
  EXPECT_EQ(fs.files().at(kPath),
            "Riferimento fine del file\r\n" + kMarker + " \r\nx " + kMarker + "\r\n");
}

TEST(WriteTextList, AListStartingWithTheMarkerGivesAnEmptyFile) {
  MemoryFileSystem fs;
  write_text_list(fs, "/s/new.txt", {kMarker, "never"});
  fs.files()[kPath] = "leftover";
  write_text_list(fs, kPath, {kMarker});
  EXPECT_EQ(fs.files().at("/s/new.txt"), "");
  // A new path and an existing one both end up as empty files.
  EXPECT_EQ(fs.files().at(kPath), "");
}

TEST(WriteTextList, AFailedWriteLeavesTheEarlierFileWhole) {
  MemoryFileSystem fs;
  fs.files()[kPath] = "complete\r\n";
  fs.set_space(5);
  // With room for only 5 bytes the write throws FileError, and the earlier content is still whole
  // afterwards.
  EXPECT_THROW(write_text_list(fs, kPath, {"a much longer line", kMarker}), FileError);
  EXPECT_EQ(fs.files().at(kPath), "complete\r\n");
}

TEST(EmbeddedList, SplitsOnLineFeedsAndAppendsTheMarker) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  // An empty text gives only the marker, and a final line feed adds no empty line. UTF-8 accents
  // become single Windows-1252 bytes.
  const std::vector<Case> cases = {
      {"", {kMarker}},
      {"\n", {"", kMarker}},
      {"a\nb\n", {"a", "b", kMarker}},
      {"a\n\n b \n", {"a", "", " b ", kMarker}},
      {"a\nno final line feed", {"a", "no final line feed", kMarker}},
      {"Velocit\u00e0 \u00e8 \u00f9 N\u00b0\n", {"Velocit\xE0 \xE8 \xF9 N\xB0", kMarker}},
  };
  for (const Case& c : cases) EXPECT_EQ(embedded_list(c.text), c.lines) << c.text;
}

TEST(EmbeddedList, ALineThatCannotBeWrittenAsItStandsIsAProgramFault) {
  const std::vector<std::string> faulty = {
      "ok\n\xFF\n",                   // not UTF-8
      "ok\n\u03a9mega\n",             // no Windows-1252 byte for it
      "ok\r\nlost line ends\r\n",     // a checkout turned LF into CR LF
      "ok\n" + kMarker + "\nrest\n",  // would cut the file short
  };
  for (const std::string& text : faulty) {
    // Each of these throws std::logic_error, a fault in the program's own texts rather than a file
    // error.
    EXPECT_THROW(embedded_list(text), std::logic_error) << text;
  }
}

TEST(EmbeddedIdentity, IsTheNameAndTheCode) {
  const ScenarioIdentity id = embedded_identity();
  EXPECT_EQ(id.name, "Brevanto");
  EXPECT_EQ(id.code, "L47100");
}

}  // namespace
}  // namespace brevanto

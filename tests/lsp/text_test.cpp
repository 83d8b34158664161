#include "lsp/text.h"

#include <gtest/gtest.h>

namespace brevanto::lsp {
namespace {

TEST(Text, PositionsCountUtf16UnitsOnLinesEndedAnyWay) {
  // "à" is 2 bytes and 1 unit, "𝄞" 4 bytes and 2 units; CR LF, LF and CR end lines.
  const std::string text =
      "a\xC3\xA0"
      "b\r\n\xF0\x9D\x84\x9E"
      "c\nd\re";
  struct Case {
    Position position;
    size_t offset;
  };
  const Case cases[] = {
      {{0, 0}, 0},  {{0, 1}, 1},  {{0, 2}, 3},
      {{0, 3}, 4},  {{0, 99}, 4},  // past the line's end: the line's end
      {{1, 0}, 6},  {{1, 2}, 10}, {{1, 3}, 11},
      {{1, 1}, 10},  // inside a surrogate pair: after the character
      {{2, 0}, 12}, {{2, 1}, 13}, {{3, 1}, 15},
      {{9, 0}, 15},  // past the last line: the end
  };
  for (const Case& c : cases) {
    EXPECT_EQ(offset_of(text, c.position), c.offset)
        << c.position.line << ":" << c.position.character;
  }
}

TEST(Text, ReplacesRangesAsIncrementalChangesDo) {
  std::string text = "segnal, 1\r\nfine";
  replace_range(text, {{0, 6}, {0, 6}}, "e");  // insert
  EXPECT_EQ(text, "segnale, 1\r\nfine");
  replace_range(text, {{0, 8}, {1, 0}}, "");  // delete across a line end
  EXPECT_EQ(text, "segnale,fine");
  replace_range(text, {{0, 8}, {0, 2}}, "[");  // an end before the start is the start
  EXPECT_EQ(text, "segnale,[fine");
  replace_range(text, {{5, 0}, {6, 0}}, "\n!");  // past the end: appended
  EXPECT_EQ(text, "segnale,[fine\n!");
}

TEST(Text, CodePageBytesKeepColumnsAndListWhatCannotBeWritten) {
  const CodePageText t =
      to_code_page("\xC3\xA8\xE2\x82\xAC,\xE2\x9C\x93\r\nx\xF0\x9D\x84\x9Ey\xE2\x9C\x93");
  EXPECT_EQ(t.bytes, "\xE8\x80,?\r\nx??y?");
  EXPECT_EQ(t.unwritable, (std::vector<Position>{{0, 3}, {1, 1}, {1, 4}}));
  EXPECT_EQ(split_lines(t.bytes), (std::vector<std::string_view>{"\xE8\x80,?", "x??y?"}));
}

}  // namespace
}  // namespace brevanto::lsp

// The field stream: how both text sources split into fields and numbers.
#include "line_reader/field_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/build.h"

namespace brevanto {
namespace {

// Reads `input` with one read per letter of `reads` (t = text, i = 32-bit,
// h = 16-bit, b = 8-bit) and gives each result as text.
std::vector<std::string> read_all(std::string_view input, std::string_view reads) {
  FieldStream in(input);
  std::vector<std::string> out;
  for (char r : reads) {
    // Any other letter reads nothing and adds no result.
    switch (r) {
      case 't':
        out.emplace_back(in.text());
        break;
      case 'i':
        out.push_back(std::to_string(in.i32()));
        break;
      case 'h':
        out.push_back(std::to_string(in.i16()));
        break;
      case 'b':
        // to_string takes the byte as a number, so 255 prints as digits, not as a character.
        out.push_back(std::to_string(in.u8()));
        break;
    }
  }
  return out;
}

struct Case {
  const char* what;
  std::string_view input;
  std::string_view reads;
  std::vector<std::string> expected;
  bool exhausted;  // after the reads
};

TEST(FieldStream, SplitsAndReadsFields) {
  // Rules shown by the rows: numbers round half to even (2.5 gives 2, 3.5 gives 4), but 2.500001
  // gives 3. A sign needs a digit right after it, so "- 8" reads 0 and then 8. A quoted field
  // reads as the number 0. An unclosed quote takes the rest of the input, line ends included. Text
  // after a closing quote is dropped up to the next comma.
  const Case cases[] = {
      {"comma and each line end", "a,b\r\nc\nd\re", "ttttt", {"a", "b", "c", "d", "e"}, true},
      {"blanks between commas", "a,  ,b", "ttt", {"a", "", "b"}, true},
      {"empty line", "a\r\n\r\nb", "ttt", {"a", "", "b"}, true},
      {"comma, blanks, line end", "a,   \r\nb", "ttt", {"a", "", "b"}, true},
      {"blanks around text", " \t a  b \t,c", "tt", {"a  b", "c"}, true},
      {"last separator ends the file", "a,b\r\n", "tt", {"a", "b"}, true},
      {"trailing blanks remain", "a\r\n  ", "t", {"a"}, false},
      {"quoted text keeps commas", "\"a, b\" tail ,c", "tt", {"a, b", "c"}, true},
      {"unclosed quote runs to the end", "x,\"a,b\r\nc", "tt", {"x", "a,b\r\nc"}, true},
      {"quoted number reads 0", "\"12\",3", "ii", {"0", "3"}, true},
      {"numbers split by blanks", "1 2  3\r\n", "iii", {"1", "2", "3"}, true},
      {"blanks before separator", "5   ,6\r\n7", "iii", {"5", "6", "7"}, true},
      {"empty number fields", ",  ,7", "iii", {"0", "0", "7"}, true},
      {"junk after digits", "12abc,x", "it", {"12", "x"}, true},
      {"no leading digit", "abc,.5,x1", "iii", {"0", "0", "0"}, true},
      {"signs", "+7,-7,-x,- 8", "iiiii", {"7", "-7", "0", "0", "8"}, true},
      {"half to even", "2.5,3.5,-2.5,-3.5,0.5", "iiiii", {"2", "4", "-2", "-4", "0"}, true},
      {"decimals", "2.51,2.49,2.500001,12.,7.x", "iiiii", {"3", "2", "3", "12", "7"}, true},
      {"number then text", "25900, (A)(B), rest", "itt", {"25900", "(A)(B)", "rest"}, true},
      {"widths at their limits",
       "2147483647,-2147483648,32767,-32768,255,0",
       "iihhbb",
       {"2147483647", "-2147483648", "32767", "-32768", "255", "0"},
       true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read_all(c.input, c.reads), c.expected) << c.what;
    FieldStream in(c.input);
    // The second pass reads h and b fields as 32-bit too; the width row's values fit, so the
    // stream ends at the same place.
    for (char r : c.reads) r == 't' ? (void)in.text() : (void)in.i32();
    EXPECT_EQ(in.exhausted(), c.exhausted) << c.what;
  }
}

// Each case must throw ReadFailure. Rounding counts: 2147483647.5 rounds to even, past the 32-bit
// top. "1\r\n" holds one number only, since a closing line end opens no empty field, unlike the
// comma in "a,   \r\nb".
TEST(FieldStream, FailsOutsideWidthOrPastTheEnd) {
  const struct {
    const char* what;
    std::string_view input;
    std::string_view reads;
  } cases[] = {
      {"32-bit above", "2147483648", "i"},
      {"32-bit below", "-2147483649", "i"},
      {"far too many digits", "99999999999999999999999", "i"},
      {"rounded past the limit", "2147483647.5", "i"},
      {"16-bit above", "32768", "h"},
      {"16-bit below", "-32769", "h"},
      {"8-bit above", "256", "b"},
      {"8-bit negative", "-1", "b"},
      {"empty file, text", "", "t"},
      {"empty file, number", "", "i"},
      {"past the last field", "a,b", "ttt"},
      {"past the last number", "1\r\n", "ii"},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(read_all(c.input, c.reads), ReadFailure) << c.what;
  }
}

TEST(FieldStream, CountsLines) {
  FieldStream in("a\r\nb\nc\rd\r\n\r\n  e,\"q\r\nq\", f\r\n7");
  std::vector<int32_t> lines;
  for (int i = 0; i < 8; ++i) {
    (void)in.text();
    lines.push_back(in.line());
  }
  EXPECT_EQ(lines, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 6, 7}));
  (void)in.i32();
  EXPECT_EQ(in.line(), 8);
}

// Every field knows where it was written: line, column and width in bytes,
// blanks around it excluded, quotes included, over every kind of line end.
TEST(FieldStreamTest, EachFieldKnowsItsLineColumnAndWidth) {
  // Columns start at 1 and a tab counts as one, so 3000 starts at column 24. The quoted field's
  // written text keeps its quotes but not the x after them. A number field's written text is the
  // whole field, 7.5m; with width 5, not only the digits read.
  FieldStream in("[generale]\r\n  lunghezza percorso ,\t3000  \n\"a,b\" x\r7.5m;");
  struct Place {
    int32_t line, column, width;
    std::string_view written;
  };
  std::vector<Place> places;
  const auto note = [&] { places.push_back({in.line(), in.column(), in.width(), in.written()}); };
  in.text(), note();
  in.text(), note();
  in.i32(), note();
  in.text(), note();
  in.i32(), note();
  const std::vector<Place> expected{{1, 1, 10, "[generale]"},
                                    {2, 3, 18, "lunghezza percorso"},
                                    {2, 24, 4, "3000"},
                                    {3, 1, 5, "\"a,b\""},
                                    {4, 1, 5, "7.5m;"}};
  ASSERT_EQ(places.size(), expected.size());
  for (size_t k = 0; k < places.size(); ++k) {
    EXPECT_EQ(places[k].line, expected[k].line) << k;
    EXPECT_EQ(places[k].column, expected[k].column) << k;
    EXPECT_EQ(places[k].width, expected[k].width) << k;
    EXPECT_EQ(places[k].written, expected[k].written) << k;
  }
}

// A failure says what it ran into: the number and the width it missed, at
// the value's own place, or the end of the file.
TEST(FieldStreamTest, FailuresCarryWhatTheyRanInto) {
  FieldStream in("a, 300\n");
  in.text();
  try {
    // 300 sits after one blank, so its column is 4, and the failure reports the byte limit 255 as
    // high.
    in.u8();
    FAIL() << "300 read into a byte";
  } catch (const ReadFailure& failure) {
    EXPECT_EQ(failure.detail.kind, FailureKind::kNumberTooWide);
    EXPECT_EQ(failure.detail.value, 300);
    EXPECT_EQ(failure.detail.high, 255);
    EXPECT_EQ(failure.detail.line, 1);
    EXPECT_EQ(failure.detail.column, 4);
  }
  try {
    // The field that failed is not offered again: this read meets the end, not 300.
    in.i32();
    FAIL() << "read past the end";
  } catch (const ReadFailure& failure) {
    EXPECT_EQ(failure.detail.kind, FailureKind::kEndOfFile);
  }
}

}  // namespace
}  // namespace brevanto

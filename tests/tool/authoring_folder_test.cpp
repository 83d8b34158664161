// A folder's texts turned into the form a package carries: Windows-1252 of
// the author's folder, UTF-8 of a package's folder, each refused at its first
// offending line and column with what was expected and what was found.
#include "tool/authoring_folder.h"

#include <gtest/gtest.h>

namespace brevanto {
namespace {

struct Case {
  const char* what;
  std::string bytes;
  std::string utf8;  // the carried form, when there is no fault
  size_t line = 0, column = 0;
  std::string fault;
};

void expect_cases(const std::vector<Case>& cases,
                  std::optional<EncodingFault> (*convert)(std::string_view, std::string&)) {
  for (const Case& c : cases) {
    std::string utf8;
    const std::optional<EncodingFault> fault = convert(c.bytes, utf8);
    if (c.fault.empty()) {
      EXPECT_FALSE(fault) << c.what << ": " << fault->what;
      EXPECT_EQ(utf8, c.utf8) << c.what;
      continue;
    }
    ASSERT_TRUE(fault) << c.what;
    EXPECT_EQ(fault->line, c.line) << c.what;
    EXPECT_EQ(fault->column, c.column) << c.what;
    EXPECT_EQ(fault->what, c.fault) << c.what;
  }
}

TEST(AuthoringFolderTest, Windows1252WithEitherLineEnd) {
  expect_cases(
      {
          {"CR LF", "citt\xE0\r\n\x80 5\r\n", "citt\xC3\xA0\n\xE2\x82\xAC 5\n"},
          {"LF, the last line without one", "a\nb", "a\nb"},
          {"a byte Windows-1252 leaves undefined", "ok\r\nab\x81", "", 2, 3,
           "expected Windows-1252 text, found the byte 0x81, which Windows-1252 leaves undefined"},
          {"a carriage return alone", "ab\rc\n", "", 1, 3,
           "expected a line end of CR LF or LF, found a carriage return alone"},
      },
      utf8_of_windows_1252);
}

TEST(AuthoringFolderTest, Utf8ThatWindows1252CanWrite) {
  expect_cases(
      {
          {"a byte order mark and CR LF", "\xEF\xBB\xBFl\xC3\xA0\r\nx\n", "l\xC3\xA0\nx\n"},
          {"Windows-1252 bytes where UTF-8 was expected", "Note\ncitt\xE0 alta\n", "", 2, 5,
           "expected UTF-8 text, found the byte 0xE0, which starts no UTF-8 character there"},
          {"a character Windows-1252 lacks, counted in characters", "\xC3\xA0\xE2\x88\x9E\n", "", 1,
           2, "expected a character that Windows-1252 can write, found U+221E"},
          {"a carriage return alone", "a\r", "", 1, 2,
           "expected a line end of CR LF or LF, found a carriage return alone"},
      },
      carried_utf8);
}

}  // namespace
}  // namespace brevanto

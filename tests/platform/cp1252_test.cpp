#include <gtest/gtest.h>

#include "platform/cp1252.h"

namespace brevanto {
namespace {

TEST(Cp1252Test, ConvertsTheAccentedLettersOfTheTextsToSingleBytes) {
  EXPECT_EQ(utf8_to_cp1252("à è ù °"), std::string("\xE0 \xE8 \xF9 \xB0"));
  EXPECT_EQ(utf8_to_cp1252("€Š"), std::string("\x80\x8A"));
  EXPECT_EQ(cp1252_to_utf8("\xE0\x80"), "à€");
}

TEST(Cp1252Test, RejectsWhatItCannotHold) {
  EXPECT_FALSE(utf8_to_cp1252("Ł"));         // not in the code page
  EXPECT_FALSE(utf8_to_cp1252("\xC3"));      // truncated sequence
  EXPECT_FALSE(utf8_to_cp1252("\xC0\x80"));  // overlong
}

TEST(Cp1252Test, LowerCaseCoversAsciiAndTheCapitalsOfTheCodePage) {
  EXPECT_EQ(cp1252_lower("L47100 Brevanto"), "l47100 brevanto");
  EXPECT_EQ(cp1252_lower("\xC0\xDE\xD7\x8A\x8C\x8E\x9F"), "\xE0\xFE\xD7\x9A\x9C\x9E\xFF");
  EXPECT_EQ(cp1252_lower("\xDF"), "\xDF");  // sharp s has no capital here
}

}  // namespace
}  // namespace brevanto

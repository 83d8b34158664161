/*
 * Checks near_keyword against a short list. Judging by the cases, it trims surrounding blanks and
 * ignores letter case. It returns the text one dropped, added, changed or swapped-neighbour letter
 * away, or none when two edits are needed.
 */
#include "line_reader/keywords.h"

#include <gtest/gtest.h>

namespace brevanto {
namespace {

constexpr std::string_view kTexts[] = {"segnale", "stazione", "sfondo uno"};

TEST(NearKeywordTest, FindsFieldsOneEditFromAUsualText) {
  const struct {
    std::string_view field;
    std::string_view near;  // empty: none
  } cases[] = {
      {"segnal", "segnale"},       {"segnalee", "segnale"},
      {"segnxle", "segnale"},      {"sengale", "segnale"},
      {"  Stazoine ", "stazione"}, {"stzaoine", ""},
      {"staizone", "stazione"},    {"Sfondo uno", "sfondo uno"},  // case alone stops recognition
      {"sfondo un", "sfondo uno"}, {"seg", ""},
      {"segnalexx", ""},
  };
  for (const auto& c : cases) {
    const std::optional<std::string_view> found = near_keyword(c.field, kTexts);
    EXPECT_EQ(found.value_or(""), c.near) << c.field;
  }
}

}  // namespace
}  // namespace brevanto

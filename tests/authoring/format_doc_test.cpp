// The format reference for authors stays true to the catalogue and the
// explanations: every entry with its values in order, every rule with its fix.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "authoring/catalogue.h"
#include "authoring/explain.h"
#include "support/support.h"

namespace brevanto {
namespace {

std::string reference() {
  return read_file(BREVANTO_FIXTURES "/../../docs/scenario-format.md");
}

// "name (unit, width)" for each value, the width only where it is not 32-bit.
std::string values_of(const EntrySpec& entry) {
  std::string text;
  for (const ValueSpec& v : entry.values) {
    std::string note(v.unit);
    if (v.type != ValueType::kInt32) {
      note += std::string(note.empty() ? "" : ", ") + std::string(type_name(v.type));
    }
    text += std::string(text.empty() ? "" : ", ") + std::string(v.name) +
            (note.empty() ? "" : " (" + note + ")");
  }
  return text;
}

TEST(FormatReferenceTest, NamesEveryEntryWithItsValuesAndEveryRuleWithItsFix) {
  const std::string doc = reference();
  ASSERT_FALSE(doc.empty());
  for (const EntrySpec& entry : entry_catalogue()) {
    const std::string row = "| `" + std::string(entry.keyword) + "` | " + values_of(entry) + " | " +
                            std::string(entry.meaning) + " |\n";
    EXPECT_NE(doc.find(row), std::string::npos) << row;
  }
  for (const Explanation& e : explanations()) {
    const std::string row = "| `" + std::string(e.rule) + "` | " + std::string(e.title) + " | " +
                            std::string(e.fix) + " |\n";
    EXPECT_NE(doc.find(row), std::string::npos) << row;
  }
}

}  // namespace
}  // namespace brevanto

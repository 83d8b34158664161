// `explain KEYWORD` answers for every entry of the catalogue: every value by
// name with what the build does with it, the rejections it names exist, and
// the example is the shipped scenario's own line where it has one.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

#include "authoring/catalogue.h"
#include "authoring/entry_notes.h"
#include "authoring/explain.h"
#include "tool/commands.h"
#include "tool/tool_run.h"

namespace brevanto {
namespace {

// Runs `explain KEYWORD` through the tool for each catalogue entry. It checks that the output
// opens with "KEYWORD: " and numbers every value. It also checks that an example heading begins a
// line and that every rule the text cites resolves through find_explanation.
TEST(EntryExplainTest, EveryEntryNamesEachValueAndOnlyRulesThatExist) {
  // Matches "code-" plus digits, optionally followed by a hyphenated lowercase suffix that must
  // end in a letter, so a hyphen that follows it in prose stays out of the match; it also matches
  // "error-1250" and "error-1251".
  const std::regex rule_ref(R"((code-[0-9]+(-[a-z-]*[a-z])?|error-125[01]))");
  for (const EntrySpec& entry : entry_catalogue()) {
    const std::string keyword(entry.keyword);
    // The notes must give one item per catalogued value. ASSERT ends the whole test, not just this
    // entry, at the first mismatch.
    ASSERT_EQ(entry_notes(entry).values.size(), entry.values.size()) << keyword;
    const ToolRun run = tool({"explain", keyword});
    ASSERT_EQ(run.status, 0) << keyword << run.err;
    // rfind(prefix, 0) searches only from position 0, so comparing it with 0 is a starts-with
    // check.
    EXPECT_EQ(run.out.rfind(keyword + ": ", 0), 0u) << run.out;
    for (size_t i = 0; i < entry.values.size(); ++i) {
      // Numbering is one-based, and each name must be followed by its parenthesised note. For
      // example, index 2 named "s1" gives "  3. s1 (".
      const std::string named =
          "  " + std::to_string(i + 1) + ". " + std::string(entry.values[i].name) + " (";
      EXPECT_NE(run.out.find(named), std::string::npos) << keyword << ": " << named;
    }
    // Both "example:" and "example, from the shipped scenario:" satisfy this, as long as the word
    // begins a line.
    EXPECT_NE(run.out.find("\nexample"), std::string::npos) << keyword;
    // The default-constructed `end` is the end sentinel; the loop visits each non-overlapping
    // match in order.
    for (std::sregex_iterator it(run.out.begin(), run.out.end(), rule_ref), end; it != end; ++it) {
      EXPECT_NE(find_explanation(it->str()), nullptr) << keyword << " cites " << it->str();
    }
  }
}

// Pins three entries by hand: each value's label up to its unit or width, and the whole example
// block. For rallentamento, the example heading says the shipped scenario has none.
TEST(EntryExplainTest, SignalStationAndSlowdownNameAllTheirValues) {
  // Each expected value is only a prefix of its numbered item, cut inside the parenthesised note,
  // so the rest of the note may change freely.
  const struct {
    const char* asked;
    std::vector<std::string> values;
    std::string example;
  } cases[] = {
      {"segnale",
       {"posizione (m", "sx (", "s1 (", "s2 (", "s3 (", "rapp (", "dx (", "d1 (", "d2 (", "d3 (",
        "tempo ("},
       "example, from the shipped scenario:\n  segnale,    1400,   2, 4, 1,  1, 0,    2,  2,1,1, "
       "255\n"},
      {"stazione",
       {"position (m", "type (8-bit", "length (m", "first byte (8-bit", "second byte (8-bit",
        "third byte (8-bit", "value 7 (16-bit", "value 8 (16-bit", "value 9 (8-bit",
        "value 10 (16-bit", "value 11 (16-bit", "value 12 (16-bit", "value 13 (8-bit", "hours (h",
        "minutes (min", "seconds (s", "name (text"},
       "example, from the shipped scenario:\n  stazione,       0, 23,  500,  0, 0, 0,  0,0,0,  "
       "4,1,1,    1,   7, 1, 0, INIZIO\n"},
      {"rallentamento",
       {"x (m", "v (", "l (m", "f_tt (", "f_ta (", "d_v ("},
       "example (the shipped scenario has none):\n  rallentamento, 2000, 30, 500, 1, 0, 0\n"},
  };
  for (const auto& c : cases) {
    const ToolRun run = tool({"explain", c.asked});
    ASSERT_EQ(run.status, 0) << c.asked;
    // Unlike the generic test, the prefix here has no leading spaces and begins at the number.
    for (size_t i = 0; i < c.values.size(); ++i) {
      EXPECT_NE(run.out.find(std::to_string(i + 1) + ". " + c.values[i]), std::string::npos)
          << c.asked << ": " << c.values[i] << "\n"
          << run.out;
    }
    // The example must match verbatim, spacing and final newline included.
    EXPECT_NE(run.out.find(c.example), std::string::npos) << run.out;
  }
}

// Each asked spelling must lead to the listed keyword, shown by the first line of the output. Some
// map to a different keyword ("curvad3" to "curvas5", "9 codici" to "4 codici"), and "massa
// frenata" finds a longer keyword.
TEST(EntryExplainTest, AnySpellingTheReadersRecogniseFindsTheEntry) {
  const struct {
    const char* asked;
    const char* keyword;
  } cases[] = {
      {"velocit\xc3\xa0", "velocita"},  // as typed on a UTF-8 terminal
      {"VELOCITA", "velocita"},
      {"curvad3", "curvas5"},
      {"ripetizione segnali 9 codici", "ripetizione segnali 4 codici"},
      {"progressiva chilometrica due", "progressiva chilometrica due"},
      {"massa frenata", "percentuale massa frenata"},
  };
  for (const auto& c : cases) {
    const ToolRun run = tool({"explain", c.asked});
    ASSERT_EQ(run.status, 0) << c.asked;
    EXPECT_EQ(run.out.rfind(std::string(c.keyword) + ": ", 0), 0u) << c.asked << "\n" << run.out;
  }
  // A rule stays a rule: "16" is the code, not some entry.
  EXPECT_EQ(tool({"explain", "16"}).out.rfind("code-16: ", 0), 0u);
  const ToolRun unknown = tool({"explain", "Progressiva"});  // its case is exact
  // 64 is the status for a name explain does not know, as "17b" also shows in formats_test.
  EXPECT_EQ(unknown.status, 64);
}

// With no argument, explain lists entries, codes and warning rules together, each as "  name:
// title". The newline on both sides makes each probe match a whole line.
TEST(EntryExplainTest, TheListNamesEntriesCodesAndRules) {
  const ToolRun list = tool({"explain"});
  ASSERT_EQ(list.status, 0);
  for (const char* line : {"\n  segnale: a signal\n", "\n  code-16: signal on an occupied cell\n",
                           "\n  near-keyword: a field one edit away from a keyword\n"}) {
    EXPECT_NE(list.out.find(line), std::string::npos) << line;
  }
}

// The format reference holds every entry's explanation as `explain` prints it.
TEST(EntryExplainTest, TheFormatReferenceSaysTheSame) {
  // The path is built from BREVANTO_FIXTURES by going up two folders into docs.
  std::ifstream in(BREVANTO_FIXTURES "/../../docs/scenario-format.md");
  const std::string doc(std::istreambuf_iterator<char>(in), {});
  // An unopened file yields an empty string; this stops the test there instead of failing every
  // find below.
  ASSERT_FALSE(doc.empty());
  for (const EntrySpec& entry : entry_catalogue()) {
    // Each explanation must sit in a fenced text block exactly as explain_entry renders it, with
    // the closing fence directly after it.
    const std::string block = "```text\n" + explain_entry(entry) + "```\n";
    EXPECT_NE(doc.find(block), std::string::npos) << "docs/scenario-format.md lacks:\n" << block;
  }
}

}  // namespace
}  // namespace brevanto

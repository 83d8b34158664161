// A source read field by field as the readers read it: what each field is
// taken for, in the cases where that is not what its line looks like.
#include "lsp/source_tokens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crlf.h"
#include "sources/embedded_scenario.h"

namespace brevanto::lsp {
namespace {

// "LINE:COLUMN kind" for each token, with the value's name for values.
std::vector<std::string> told(Role role, const std::string& text) {
  // Indexed by the TokenKind cast to int, so the order of these names has to follow the enum's.
  static const char* const kKinds[] = {"keyword", "number", "text", "comment", "header", "ignored"};
  std::vector<std::string> out;
  // The test texts are written with "\n" and converted to CRLF before they are read.
  for (const SourceToken& t : source_tokens(role, crlf(text))) {
    std::string item = std::to_string(t.start.line) + ":" + std::to_string(t.start.character) +
                       " " + kKinds[static_cast<int>(t.kind)];
    // Only number and text tokens carry an entry and an index into its values, so only they get a
    // value name.
    if (t.kind == TokenKind::kNumber || t.kind == TokenKind::kText) {
      item += " " + std::string(t.entry->values[t.value].name);
    }
    out.push_back(item);
  }
  return out;
}

// Each case gives a description printed on failure, the role the text is read in, the text and the
// expected tokens.
TEST(SourceTokens, FieldsAreTakenAsTheReadersTakeThem) {
  const struct {
    const char* what;
    Role role;
    std::string text;
    std::vector<std::string> tokens;
  } cases[] = {
      {"before [generale] nothing is read; the last field is never interpreted",
       Role::kService,
       "sabbia, 1\n[generale]\nsabbia, 2\nsabbia",
       {"0:0 ignored", "0:8 ignored", "1:0 header", "2:0 keyword", "2:8 number sand",
        "3:0 ignored"}},
      {"a comment line with a comma: the field after the comma is read as an entry",
       Role::kService,
       "[generale]\n-- prima fermata, sabbia, 3\n[fine]",
       {"0:0 header", "1:0 comment", "1:18 keyword", "1:26 number sand", "2:0 header"}},
      {"of three comment lines in a row the third is read as a keyword field",
       Role::kService,
       "[generale]\n-- a\n-- b\n-- sabbia\n7\n[fine]",
       {"0:0 header", "1:0 comment", "2:0 comment", "3:0 keyword", "4:0 number sand",
        "5:0 header"}},
      {"values run on over the line end; a value too many is passed over",
       Role::kService,
       "[generale]\norologio, 7\n0 45, 9\n[fine]",
       {"0:0 header", "1:0 keyword", "1:10 number hours", "2:0 number minutes",
        "2:2 number seconds", "2:6 ignored", "3:0 header"}},
      {"a general entry in the body is passed over, its values too",
       Role::kLine,
       "[generale]\nlunghezza percorso, 3000\n[curve]\nsfondo uno, 1\n[fine]",
       {"0:0 header", "1:0 keyword", "1:20 number length", "2:0 header", "3:0 ignored",
        "3:12 ignored", "4:0 header"}},
      {"an unclosed quote takes the rest of the file as the board's text",
       Role::kLine,
       "[generale]\nlunghezza percorso, 3000\n[cartelli]\ncartello_indicatore, 550, \"(A)\n"
       "montagna, 0, 500, 1\n[fine]",
       {"0:0 header", "1:0 keyword", "1:20 number length", "2:0 header", "3:0 keyword",
        "3:21 number position", "3:26 text text"}},
      {"a value missing at the end of the file ends the reading",
       Role::kService,
       "[generale]\nsegnale, 1400, 2",
       {"0:0 header", "1:0 keyword", "1:9 number posizione", "1:15 number sx"}},
  };
  for (const auto& c : cases) EXPECT_EQ(told(c.role, c.text), c.tokens) << c.what;
}

// Every line of the shipped sources that holds an entry has its keyword and
// all its values, and no field of them is passed over.
TEST(SourceTokens, TheShippedScenarioReadsWithoutAFieldPassedOver) {
  // Each shipped source is read in its own role, the line description as kLine and the service
  // description as kService.
  for (const auto& [role, text] :
       {std::pair{Role::kLine, embedded::linea}, std::pair{Role::kService, embedded::treno}}) {
    size_t keywords = 0, values = 0, expected_values = 0;
    for (const SourceToken& t : source_tokens(role, crlf(text))) {
      // A single ignored token anywhere fails, and the report gives its one-based line.
      EXPECT_NE(t.kind, TokenKind::kIgnored) << "line " << t.start.line + 1;
      if (t.kind == TokenKind::kKeyword) {
        ++keywords;
        // Each keyword adds the number of values its entry takes. If values equals this sum, no
        // entry is short of values.
        expected_values += t.entry->values.size();
      }
      if (t.kind == TokenKind::kNumber || t.kind == TokenKind::kText) ++values;
    }
    // More than ten keywords per source guards against a reading that stops early and would pass
    // the value check trivially.
    EXPECT_GT(keywords, 10u);
    EXPECT_EQ(values, expected_values);
  }
}

}  // namespace
}  // namespace brevanto::lsp

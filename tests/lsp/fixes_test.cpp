// A quick fix is data made with its warning: rewording every message changes
// neither the editor's fixes nor the SARIF `fixes`.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "authoring/render_json.h"
#include "authoring/report.h"
#include "crlf.h"
#include "lsp/diagnostics.h"
#include "sources/embedded_scenario.h"

namespace brevanto::lsp {
namespace {

// Replaces only the first occurrence. If `from` is absent the test fails, and the text comes back
// unchanged.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Collects the fixes of all diagnostics, in the order they are found.
std::vector<Fix> fixes_of(const std::vector<SourceDiagnostic>& found) {
  std::vector<Fix> fixes;
  for (const SourceDiagnostic& d : found) fixes.insert(fixes.end(), d.fixes.begin(), d.fixes.end());
  return fixes;
}

TEST(Fixes, RewordingTheWarningsChangesNoFix) {
  const ScenarioPaths paths = scenario_paths("/scenario", {"Brevanto", "L47100"});
  const std::string line = crlf(embedded::linea);
  // Misspells a keyword and writes a speed with a decimal comma in the service description, so the
  // lint finds two faults that carry fixes.
  std::string service = replaced(crlf(embedded::treno), "segnale,    2300", "segnal,    2300");
  service = replaced(service, "velocita,    9500,    30", "velocita,    9500,    32,5");
  SourceTexts texts{{paths.line_description, line}, {paths.service_description, service}};
  std::vector<Diagnostic> found = lint_scenario(paths, true, texts);
  const std::vector<Fix> before = fixes_of(in_editor(found, paths, &line, &service));
  // Keeps only the fixes of the first SARIF result, as JSON text, to compare after the rewording.
  const std::string sarif_before = nlohmann::json::parse(render_sarif(found))
                                       .at("runs")
                                       .at(0)
                                       .at("results")
                                       .at(0)
                                       .at("fixes")
                                       .dump();
  ASSERT_EQ(before.size(), 2u);
  EXPECT_EQ(before[0].title, "Write 32,5 as the whole number 32");
  EXPECT_EQ(before[1].title, "Replace with 'segnale'");
  EXPECT_EQ(before[1].new_text, "segnale");

  // Every message is replaced with one that hints at neither fix. Titles, ranges, new texts and
  // the SARIF fixes must all stay as they were.
  for (Diagnostic& d : found) d.message = "reworded: did you mean nothing? no decimal comma here";
  const std::vector<Fix> after = fixes_of(in_editor(found, paths, &line, &service));
  ASSERT_EQ(after.size(), before.size());
  for (size_t k = 0; k < after.size(); ++k) {
    EXPECT_EQ(after[k].title, before[k].title);
    EXPECT_EQ(after[k].range, before[k].range);
    EXPECT_EQ(after[k].new_text, before[k].new_text);
  }
  EXPECT_EQ(nlohmann::json::parse(render_sarif(found))
                .at("runs")
                .at(0)
                .at("results")
                .at(0)
                .at("fixes")
                .dump(),
            sarif_before);
}

}  // namespace
}  // namespace brevanto::lsp

// `explain` covers every code and rule; JSON and SARIF parse and carry what
// programs and code-scanning services read.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "authoring/explain.h"
#include "model/build_status.h"
#include "scenario_check.h"

namespace brevanto {
namespace {

using nlohmann::json;
using testing::edited;
using testing::kSoundLine;
using testing::kSoundService;

// Scans codes 0 to 1299. Each code with a non-empty meaning_of must be found by its bare number
// and be named "code-N". 1250 and 1251 must also be found by number, but their rule names are not
// checked here.
TEST(ExplainTest, EveryBuildErrorCodeAndIntegrityMessageIsExplained) {
  for (int32_t code = 0; code < 1300; ++code) {
    if (meaning_of(code).empty()) continue;
    const Explanation* e = find_explanation(std::to_string(code));
    ASSERT_NE(e, nullptr) << code;
    EXPECT_EQ(e->rule, "code-" + std::to_string(code));
  }
  EXPECT_NE(find_explanation("1250"), nullptr);
  EXPECT_NE(find_explanation("1251"), nullptr);
  // Every explanation, warnings included, needs a title, a meaning and a fix.
  for (const Explanation& e : explanations()) {
    EXPECT_FALSE(e.title.empty() || e.meaning.empty() || e.fix.empty()) << e.rule;
  }
}

TEST(ExplainTest, TheCommandExplainsListsAndRefusesWhatItDoesNotKnow) {
  const ToolRun one = tool({"explain", "16"});
  EXPECT_EQ(one.status, 0);
  // The output begins with the rule id and title, then a blank line, then sections that open with
  // "example:" and "fix: " on lines of their own.
  EXPECT_EQ(one.out.rfind("code-16: signal on an occupied cell\n\n", 0), 0u) << one.out;
  EXPECT_NE(one.out.find("\nexample:\n  "), std::string::npos);
  EXPECT_NE(one.out.find("\nfix: "), std::string::npos);
  const ToolRun list = tool({"explain"});
  EXPECT_EQ(list.status, 0);
  EXPECT_NE(list.out.find("near-keyword: a field one edit away from a keyword\n"),
            std::string::npos);
  // "17b" is neither an entry, a code nor a warning, so the tool refuses it with status 64 and a
  // message prefixed by its name.
  const ToolRun unknown = tool({"explain", "17b"});
  EXPECT_EQ(unknown.status, 64);
  EXPECT_EQ(unknown.err.rfind("scenario-tool: no entry, build error code or warning '17b'", 0), 0u);
}

// A scenario with a warning and a rejection whose note points into the
// other source.
const std::string kService = edited(kSoundService, "segnale, 1400, 2,4,1,1,0, 2,2,1,1, 255",
                                    "segnale, 450, 2,4,1,1,0, 2,2,1,1, 255\r\nsegnal, 5000");

TEST(FormatsTest, JsonCarriesEachDiagnosticWithItsPlaceRuleAndNotes) {
  const testing::Checked run =
      testing::check_scenario(kSoundLine, kService, {"--diagnostics-format=json"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "");
  const json doc = json::parse(run.out);
  const json& list = doc.at("diagnostics");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].at("severity"), "warning");
  EXPECT_EQ(list[0].at("rule"), "near-keyword");
  EXPECT_EQ(list[0].at("line"), 6);
  EXPECT_EQ(list[1].at("severity"), "error");
  EXPECT_EQ(list[1].at("rule"), "code-16");
  EXPECT_EQ(list[1].at("column"), 1);
  EXPECT_EQ(list[1].at("end_column"), 8);
  EXPECT_EQ(list[1].at("notes")[0].at("line"), 6);
  // Every rule id the JSON carries must have an explanation.
  for (const json& d : list) EXPECT_NE(find_explanation(d.at("rule").get<std::string>()), nullptr);
}

TEST(FormatsTest, SarifHasTheRequiredPropertiesAndARuleForEveryResult) {
  const testing::Checked run =
      testing::check_scenario(kSoundLine, kService, {"--diagnostics-format", "sarif"});
  EXPECT_EQ(run.status, 2);
  const json doc = json::parse(run.out);
  EXPECT_EQ(doc.at("version"), "2.1.0");
  const json& sarif_run = doc.at("runs").at(0);
  EXPECT_EQ(sarif_run.at("tool").at("driver").at("name"), "scenario-tool");
  const json& rules = sarif_run.at("tool").at("driver").at("rules");
  const json& results = sarif_run.at("results");
  ASSERT_EQ(results.size(), 2u);
  for (const json& r : results) {
    const json& rule = rules.at(r.at("ruleIndex").get<size_t>());
    EXPECT_EQ(rule.at("id"), r.at("ruleId"));
    EXPECT_FALSE(rule.at("shortDescription").at("text").get<std::string>().empty());
    EXPECT_FALSE(r.at("message").at("text").get<std::string>().empty());
    const json& region = r.at("locations").at(0).at("physicalLocation").at("region");
    EXPECT_GE(region.at("startLine").get<int>(), 1);
    EXPECT_GT(region.at("endColumn").get<int>(), region.at("startColumn").get<int>());
  }
  EXPECT_EQ(results[1].at("level"), "error");
  const std::string uri = results[1]
                              .at("relatedLocations")
                              .at(0)
                              .at("physicalLocation")
                              .at("artifactLocation")
                              .at("uri");
  // The absolute path of the scratch folder, as a file URI.
  std::string temp = std::filesystem::temp_directory_path().generic_string();
  if (temp.front() != '/') temp.insert(0, "/");
  EXPECT_EQ(uri.rfind("file://" + temp, 0), 0u) << uri;
  // "/P_linea.txt" is 12 characters long. The related location is the line description where the
  // board was laid.
  EXPECT_EQ(uri.substr(uri.size() - 12), "/P_linea.txt") << uri;
  // An unsupported diagnostics format gets status 64, the same as an unknown explain argument.
  const ToolRun bad = tool({"check", "--name", "P", "--code", "P1", "--diagnostics-format=xml"});
  EXPECT_EQ(bad.status, 64);
}

}  // namespace
}  // namespace brevanto

// What the preview makes of one save: the state the page reads, the places
// of the diagnostics and objects, and the page's files by exact path only.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/memory_file_system.h"
#include "preview/server.h"
#include "preview/snapshot.h"
#include "sources/text_writer.h"

namespace brevanto {
namespace {

PreviewSources embedded_texts(const ScenarioPaths& paths) {
  MemoryFileSystem fs;
  dati_linea(fs, paths);
  dati_treno(fs, paths);
  return {fs.read(paths.line_description), fs.read(paths.service_description), ""};
}

// Every warning and the rejection, as the tool words them, reduced here to
// where they point.
std::vector<PreviewDiagnostic> where_they_point(const Build& b, const PreviewSources&) {
  std::vector<PreviewDiagnostic> list;
  for (const Warning& w : b.warnings) {
    list.push_back({"warning", w.place.source, "f", w.place.line, w.message, w.message, {}});
  }
  if (b.status.code != 0) {
    list.push_back({"error", b.status.source, "f", b.status.line, "rejected", "rejected",
                    static_cast<double>(b.status.position)});
  }
  return list;
}

struct Fixture {
  ScenarioIdentity id = embedded_identity();
  ScenarioPaths paths = scenario_paths("/s", id);
  PreviewSources texts = embedded_texts(paths);
  Snapshot make() const { return make_snapshot(7, id, paths, texts, where_they_point); }
};

// An object's entry is read again from the source, value by value, even when
// its values run over several lines.
TEST(PreviewSnapshot, AnObjectNamesItsEntryAndEachValue) {
  Fixture f;
  const Snapshot shipped = f.make();
  const nlohmann::json signal = nlohmann::json::parse(*object_json(shipped, 29));
  EXPECT_EQ(signal["entry"], "segnale");
  EXPECT_EQ(signal["source"], "service");
  ASSERT_EQ(signal["values"].size(), 11u);
  EXPECT_EQ(signal["values"][0]["name"], "posizione");
  EXPECT_EQ(signal["values"][0]["value"], 1400);
  EXPECT_EQ(signal["values"][0]["unit"], "m");
  EXPECT_EQ(signal["values"][10]["name"], "tempo");
  EXPECT_EQ(signal["values"][10]["value"], 255);
  const nlohmann::json board = nlohmann::json::parse(*object_json(shipped, 12));
  EXPECT_EQ(board["entry"], "cartello_indicatore");
  EXPECT_EQ(board["values"][1]["value"], "(Stazione    )(P.ta venezia)(a 250M      )");
  EXPECT_FALSE(object_json(shipped, 0));   // no object
  EXPECT_FALSE(object_json(shipped, -1));  // no cell
  EXPECT_FALSE(object_json(shipped, 100000));

  const std::string one_line = "segnale,    1400,   2, 4, 1,  1, 0,    2,  2,1,1, 255";
  std::string& service = *f.texts.service_description;
  service.replace(service.find(one_line), one_line.size(),
                  "segnale,    1400,   2, 4, 1\r\n  1, 0,    2,  2,1,1, 77");
  const nlohmann::json spread = nlohmann::json::parse(*object_json(f.make(), 29));
  EXPECT_EQ(spread["values"][10]["value"], 77);
}

TEST(PreviewSnapshot, TheStateNamesTheScenarioItsStationsAndItsPicture) {
  const Fixture f;
  const Snapshot snap = f.make();
  const nlohmann::json state = nlohmann::json::parse(snap.state_json);
  EXPECT_EQ(state["version"], 7);
  EXPECT_EQ(state["name"], "Brevanto");
  EXPECT_EQ(state["line_length"], 19000);
  EXPECT_EQ(state["stations"].size(), 7u);
  EXPECT_EQ(state["stations"][6]["name"], "Milano - Certosa");
  EXPECT_EQ(state["diagnostics"].size(), 0u);
  EXPECT_EQ(state["sources"]["line"]["file"], "Brevanto_linea.txt");
  EXPECT_EQ(state["sources"]["service"]["lines"], snap.service_lines.size());
  EXPECT_TRUE(snap.drawable);
  EXPECT_EQ(snap.whole_svg, plan_svg(snap.plan));
  // The first signal of the service description, on its 22nd line, at 1400 m.
  EXPECT_EQ(snap.plan.origins[29], "Brevanto_L47100-.txt:22");
  EXPECT_EQ(snap.service_lines[21].rfind("segnale,", 0), 0u);
  EXPECT_NE(
      snap.whole_svg.find("<title>signal at 1400 m, cell 29, Brevanto_L47100-.txt:22</title>"),
      std::string::npos);
}

TEST(PreviewSnapshot, AWarningIsPlacedWhereItsEntryPutItsObject) {
  Fixture f;
  // A board speed that the cell cannot keep: a warning at that board's line.
  const std::string from = "indicatori_vmax,  400,  90,  90,  90,  0,  ,";
  const size_t at = f.texts.line_description->find(from);
  ASSERT_NE(at, std::string::npos);
  f.texts.line_description->replace(at, from.size(),
                                    "indicatori_vmax,  400,  90,  90,  90,  0,  62,");
  const nlohmann::json state = nlohmann::json::parse(f.make().state_json);
  ASSERT_GE(state["diagnostics"].size(), 1u) << state.dump();
  EXPECT_EQ(state["diagnostics"][0]["severity"], "warning");
  EXPECT_EQ(state["diagnostics"][0]["source"], "line");
  EXPECT_EQ(state["diagnostics"][0]["metre"], 400);
}

// A second signal at the first one's place: the build stops there, and the
// picture of what it compiled carries the rejection and the stretch unread.
TEST(PreviewSnapshot, ARejectedBuildIsDrawnUnderABanner) {
  Fixture f;
  const std::string signal = "segnale,";
  const size_t at = f.texts.service_description->find(signal);
  ASSERT_NE(at, std::string::npos);
  f.texts.service_description->insert(at, "segnale, 1400, 2, 4, 1, 1, 0, 2, 2, 1, 1, 255\r\n");
  const Snapshot snap = f.make();
  ASSERT_TRUE(snap.plan.rejection.has_value());
  EXPECT_EQ(snap.plan.rejection->where, "f:23");
  EXPECT_EQ(snap.plan.rejection->from, 1400.0);
  EXPECT_EQ(snap.plan.rejection->conflict, 1400.0);
  EXPECT_NE(snap.whole_svg.find("<g class=\"rejection\"><title>f:23: rejected</title>"),
            std::string::npos);
  EXPECT_NE(snap.whole_svg.find("<g class=\"not-compiled\">"), std::string::npos);
}

TEST(PreviewSnapshot, AMissingSourceIsARejectionWithNothingToDraw) {
  Fixture f;
  f.texts.service_description.reset();
  f.texts.line_description.reset();
  const Snapshot snap = f.make();
  const nlohmann::json state = nlohmann::json::parse(snap.state_json);
  EXPECT_FALSE(snap.drawable);
  EXPECT_EQ(state["drawable"], false);
  ASSERT_EQ(state["diagnostics"].size(), 1u);
  EXPECT_EQ(state["diagnostics"][0]["severity"], "error");
  EXPECT_EQ(state["sources"]["line"]["lines"], 0);
}

TEST(PreviewPage, OnlyItsOwnFilesByExactPath) {
  for (const char* path : {"/", "/index.html", "/app.js", "/style.css", "/favicon.svg"}) {
    const std::optional<PageFile> file = page_file(path);
    ASSERT_TRUE(file) << path;
    EXPECT_FALSE(file->content.empty()) << path;
  }
  for (const char* path : {"", "/../app.js", "//app.js", "/app.js/", "/APP.JS", "/index.htm",
                           "/style.css?x", "/etc/passwd", "app.js"}) {
    EXPECT_FALSE(page_file(path)) << path;
  }
  EXPECT_NE(page_file("/")->content.find("<script src=\"/app.js\""), std::string_view::npos);
}

}  // namespace
}  // namespace brevanto

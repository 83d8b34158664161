/*
 * Drives a Server through LspFixture and checks what it answers and publishes. The tests cover the
 * lifecycle and exit status, the error code for each kind of broken message, and the diagnostics
 * published for both files of a line/service pair. They also cover the quick fixes offered through
 * codeAction, and the outline, hover, completion, inlay hints and semantic tokens. A typical test
 * opens one file, drains the first diagnostics with published(), edits through change() and checks
 * the next flush. Lines and characters in the expectations are zero-based LSP positions into the
 * CRLF forms of the embedded sources.
 */
#include "lsp/server.h"

#include <gtest/gtest.h>

#include "lsp_fixture.h"

namespace brevanto::lsp {
namespace {

// Only the first occurrence is replaced. `from` must occur in `text`; otherwise find() yields
// npos, replace() throws std::out_of_range and the test fails.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

// A range on one line whose end is exclusive. For example, range(22, 0, 6) covers the six letters
// of "segnal".
Json range(int line, int start, int end) {
  return {{"start", {{"line", line}, {"character", start}}},
          {"end", {{"line", line}, {"character", end}}}};
}

TEST(Server, FollowsTheLifecycle) {
  LspFixture f;
  // Before initialize, every request is refused with kServerNotInitialized.
  EXPECT_EQ(f.request("textDocument/documentSymbol")["error"]["code"], kServerNotInitialized);
  const Json init = f.request("initialize", {{"capabilities", Json::object()}});
  // 2 is the LSP sync kind for incremental changes, which is why later tests can send ranged
  // edits.
  EXPECT_EQ(init["result"]["capabilities"]["textDocumentSync"]["change"], 2);
  EXPECT_EQ(init["result"]["serverInfo"]["name"], "scenario-tool");
  // A second initialize is refused.
  EXPECT_EQ(f.request("initialize")["error"]["code"], kInvalidRequest);
  EXPECT_TRUE(f.notify("initialized", Json::object()).empty());
  const Json down = f.request("shutdown");
  EXPECT_TRUE(down.contains("result") && down["result"].is_null());
  // Once shutdown has been answered, further requests are invalid, but the server has not exited
  // yet.
  EXPECT_EQ(f.request("textDocument/documentSymbol")["error"]["code"], kInvalidRequest);
  EXPECT_FALSE(f.server.exited());
  // The exit notification is sent with null params.
  EXPECT_TRUE(f.notify("exit", nullptr).empty());
  EXPECT_TRUE(f.server.exited());
  EXPECT_EQ(f.server.exit_status(), 0);

  LspFixture g;  // exit without shutdown
  g.initialize();
  g.notify("exit", nullptr);
  // The same exit without a prior shutdown gives status 1.
  EXPECT_EQ(g.server.exit_status(), 1);
}

TEST(Server, AnswersBrokenMessagesWithErrorsAndGoesOn) {
  LspFixture f;
  f.initialize();
  struct Case {
    std::string body;
    // A zero code means the message is a notification and expects no answer.
    int code;  // 0: no answer
  };
  // The cases cover a cut-off object and a lone 0xFF byte, which fail to parse; a top-level array,
  // an object id, a missing method and a non-string method, which are invalid requests; an unknown
  // method and an unknown "$/" request; a wrong params type and an unknown URI; and four messages
  // that must get no answer.
  const Case cases[] = {
      {"{\"jsonrpc\":\"2.0\",\"id\":1,", kParseError},
      {"\xFF", kParseError},
      {"[1,2]", kInvalidRequest},
      {"{\"jsonrpc\":\"2.0\",\"id\":{},\"method\":\"shutdown\"}", kInvalidRequest},
      {"{\"jsonrpc\":\"2.0\",\"id\":2}", kInvalidRequest},
      {"{\"jsonrpc\":\"2.0\",\"id\":3,\"method\":7}", kInvalidRequest},
      {"{\"jsonrpc\":\"2.0\",\"id\":4,\"method\":\"workspace/frobnicate\"}", kMethodNotFound},
      {"{\"jsonrpc\":\"2.0\",\"id\":5,\"method\":\"$/x\"}", kMethodNotFound},
      {"{\"jsonrpc\":\"2.0\",\"id\":6,\"method\":\"textDocument/documentSymbol\","
       "\"params\":{\"textDocument\":5}}",
       kInvalidParams},
      {"{\"jsonrpc\":\"2.0\",\"id\":7,\"method\":\"textDocument/documentSymbol\","
       "\"params\":{\"textDocument\":{\"uri\":\"file:///nowhere.txt\"}}}",
       kInvalidParams},
      // Notifications get no answer, whatever they hold.
      {"{\"jsonrpc\":\"2.0\",\"method\":\"$/cancelRequest\",\"params\":{\"id\":1}}", 0},
      {"{\"jsonrpc\":\"2.0\",\"method\":\"workspace/didChangeConfiguration\"}", 0},
      {"{\"jsonrpc\":\"2.0\",\"method\":\"textDocument/didChange\",\"params\":{}}", 0},
      {"{\"jsonrpc\":\"2.0\",\"id\":9,\"result\":null}", 0},
  };
  for (const Case& c : cases) {
    // handle() is called directly, so these ids are the literal ones and `next_id` is untouched.
    std::vector<Json> out = f.server.handle(c.body);
    if (c.code == 0) {
      // A broken notification is told in the log, never answered.
      for (const Json& m : out) EXPECT_EQ(m["method"], "window/logMessage") << c.body;
      continue;
    }
    // Each request that fails must get exactly one error response.
    ASSERT_EQ(out.size(), 1u) << c.body;
    EXPECT_EQ(out[0]["error"]["code"], c.code) << c.body;
    EXPECT_EQ(out[0]["jsonrpc"], "2.0");
  }
  // A string id is echoed back unchanged. This shutdown ends the test's use of the server.
  EXPECT_EQ(f.server.handle("{\"jsonrpc\":\"2.0\",\"id\":\"s\",\"method\":\"shutdown\"}")[0]["id"],
            "s");
}

TEST(Server, PublishesBothFilesAndMendsAMistypedKeyword) {
  LspFixture f;
  f.initialize();
  const std::string service =
      replaced(crlf(embedded::treno), "segnale,    2300", "segnal,    2300");
  f.open(kServiceUri, service);
  std::map<std::string, Json> out = f.published();
  // Only the service file is open, yet both files of the pair are published. The line description
  // is read from the disk.
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[kLineUri]["diagnostics"], Json::array());
  EXPECT_FALSE(out[kLineUri].contains("version"));  // not open: from the disk
  EXPECT_EQ(out[kServiceUri]["version"], 1);
  const Json& d = out[kServiceUri]["diagnostics"];
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0]["range"], range(22, 0, 6));
  // Severity 2 is the LSP warning level.
  EXPECT_EQ(d[0]["severity"], 2);
  EXPECT_EQ(d[0]["code"], "near-keyword");
  EXPECT_EQ(d[0]["message"], "'segnal' is no keyword and is ignored; did you mean 'segnale'?");

  // The range is a zero-width point inside the word and the context lists no diagnostics. The fix
  // is still found, because it comes from the server's own diagnostics.
  const Json actions = f.request("textDocument/codeAction",
                                 {{"textDocument", {{"uri", kServiceUri}}},
                                  {"range", range(22, 3, 3)},
                                  {"context", {{"diagnostics", Json::array()}}}})["result"];
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(actions[0]["title"], "Replace with 'segnale'");
  EXPECT_EQ(actions[0]["kind"], "quickfix");
  const Json edit = actions[0]["edit"]["changes"][kServiceUri][0];
  EXPECT_EQ(edit["range"], range(22, 0, 6));
  EXPECT_EQ(edit["newText"], "segnale");
  EXPECT_EQ(f.request("textDocument/codeAction",
                      {{"textDocument", {{"uri", kServiceUri}}},
                       {"range", range(3, 0, 0)},
                       {"context", {{"diagnostics", Json::array()}}}})["result"],
            Json::array());

  // The quick fix's edit is applied as an incremental change at version 2, which clears the
  // warning.
  f.change(kServiceUri, 2, Json::array({{{"range", edit["range"]}, {"text", edit["newText"]}}}));
  out = f.published();
  EXPECT_EQ(out[kServiceUri]["diagnostics"], Json::array());
  EXPECT_EQ(out[kServiceUri]["version"], 2);
}

TEST(Server, MendsADecimalCommaWhenItsPlaceIsClear) {
  struct Case {
    std::string from, to;
    int line;
    // An empty title means no quick fix is expected for that case.
    std::string title, range_text;  // no title: no fix
  };
  // In the first case, "32,5" adds one value too many and the fix writes 32. In the second,
  // "99,51" becomes 100. In the third, the signal line already holds "2,1,1", so no single comma
  // can be chosen.
  const Case cases[] = {
      {"velocita,    9500,    30", "velocita,    9500,    32,5", 9,
       "Write 32,5 as the whole number 32", "32"},
      {"aderenza,   0,    100", "aderenza,   0,    99,51", 6, "Write 99,51 as the whole number 100",
       "100"},
      // The signal's "2,1,1" holds commas between digits too: which one was meant is unclear.
      {"segnale,    1400,   2, 4, 1,  1, 0,    2,  2,1,1, 255",
       "segnale,    1400,   2, 4, 1,  1, 0,    2,  2,1,1, 2,5", 21, "", ""},
  };
  for (const Case& c : cases) {
    LspFixture f;
    f.initialize();
    f.open(kServiceUri, replaced(crlf(embedded::treno), c.from, c.to));
    // The first flush is drained so that the check after the change sees only the new set.
    f.published();
    const Json actions = f.request("textDocument/codeAction",
                                   {{"textDocument", {{"uri", kServiceUri}}},
                                    {"range", range(c.line, 0, 60)},
                                    {"context", {{"diagnostics", Json::array()}}}})["result"];
    if (c.title.empty()) {
      EXPECT_EQ(actions, Json::array()) << c.to;
      continue;
    }
    ASSERT_EQ(actions.size(), 1u) << c.to;
    EXPECT_EQ(actions[0]["title"], c.title);
    // The action carries the diagnostic it mends, which is the too-many-values one.
    EXPECT_EQ(actions[0]["diagnostics"][0]["code"], "too-many-values");
    const Json edit = actions[0]["edit"]["changes"][kServiceUri][0];
    EXPECT_EQ(edit["newText"], c.range_text);
    f.change(kServiceUri, 2, Json::array({{{"range", edit["range"]}, {"text", edit["newText"]}}}));
    EXPECT_EQ(f.published()[kServiceUri]["diagnostics"], Json::array()) << c.to;
  }
}

TEST(Server, ShowsARejectionInTheFileOnTheDiskAtItsLine) {
  LspFixture f;
  // The disk copy is changed before initialize, so the pair is built from the altered line
  // description.
  f.disk[kFolder + "/Brevanto_linea.txt"] = replaced(
      crlf(embedded::linea), "lunghezza percorso,    19000", "lunghezza percorso,  2000000");
  f.initialize();
  f.open(kServiceUri, crlf(embedded::treno));
  std::map<std::string, Json> out = f.published();
  const Json& d = out[kLineUri]["diagnostics"];
  ASSERT_EQ(d.size(), 1u);
  // Characters 0 to 18 span "lunghezza percorso", the keyword of the rejected entry. Severity 1 is
  // the LSP error level.
  EXPECT_EQ(d[0]["range"], range(1, 0, 18));
  EXPECT_EQ(d[0]["severity"], 1);
  EXPECT_EQ(d[0]["code"], "code-1");
  // The rejection is shown only in the line description. The open service file stays clean.
  EXPECT_EQ(out[kServiceUri]["diagnostics"], Json::array());
}

TEST(Server, RelatesAnOccupiedCellToTheEntryThatFilledIt) {
  LspFixture f;
  f.initialize();
  const std::string service =
      replaced(crlf(embedded::treno), "segnale,    2300",
               "segnale,    1400,   1, 5, 1,  1, 0,    2,  2,1,1, 0\r\nx,  2300");
  f.open(kServiceUri, service);
  std::map<std::string, Json> out = f.published();
  const Json& d = out[kServiceUri]["diagnostics"];
  // Exactly one diagnostic is expected, so the "x" line adds none of its own.
  ASSERT_EQ(d.size(), 1u) << d.dump();
  EXPECT_EQ(d[0]["range"], range(22, 0, 7));
  EXPECT_EQ(d[0]["code"], "code-16");
  EXPECT_EQ(d[0]["message"],
            "signal on an occupied cell: cell 29 already holds the signal of line 22, at 1400 m "
            "(code 16, at 1400 m)");
  ASSERT_EQ(d[0]["relatedInformation"].size(), 1u);
  EXPECT_EQ(d[0]["relatedInformation"][0]["location"]["uri"], kServiceUri);
  EXPECT_EQ(d[0]["relatedInformation"][0]["location"]["range"], range(21, 0, 7));
  EXPECT_EQ(d[0]["relatedInformation"][0]["message"], "the signal was laid by this entry");
}

TEST(Server, ShowsAMissingPartnerAtTheTopOfTheFileThatIsThere) {
  LspFixture f;
  // With the disk empty, the open line description has no partner. Only its own URI is published.
  f.disk.clear();
  f.initialize();
  f.open(kLineUri, crlf(embedded::linea));
  std::map<std::string, Json> out = f.published();
  ASSERT_EQ(out.size(), 1u);
  const Json& d = out[kLineUri]["diagnostics"];
  ASSERT_EQ(d.size(), 1u);
  // The range is empty at the very top, because no line of the file is to blame.
  EXPECT_EQ(d[0]["range"], range(0, 0, 0));
  EXPECT_EQ(d[0]["code"], "missing-partner");
  EXPECT_EQ(d[0]["message"],
            "no service description Brevanto_CODE-.txt next to this line description: a scenario "
            "is built from both");
  // The line description's own warnings still show.
  f.change(kLineUri, 2, Json::array({{{"range", range(16, 0, 8)}, {"text", "pendenz"}}}));
  out = f.published();
  ASSERT_EQ(out[kLineUri]["diagnostics"].size(), 2u);
  EXPECT_EQ(out[kLineUri]["diagnostics"][1]["code"], "near-keyword");
}

TEST(Server, SaysWhyTheOtherFileCannotBeReadInsteadOfBuilding) {
  LspFixture f;
  const std::string service = kFolder + "/Brevanto_L47100-.txt";
  // Reading the service file now throws FileError carrying this reason. It is still listed,
  // because it remains in `disk`.
  f.unreadable[service] = "it is larger than 67108864 bytes, more than it may hold";
  f.initialize();
  f.open(kLineUri, crlf(embedded::linea));
  std::map<std::string, Json> out = f.published();
  // Both URIs are published. The unreadable file gets the read error, and the open file says why
  // nothing was built.
  ASSERT_EQ(out.size(), 2u);
  const Json& there = out[kServiceUri]["diagnostics"];
  ASSERT_EQ(there.size(), 1u);
  EXPECT_EQ(there[0]["range"], range(0, 0, 0));
  EXPECT_EQ(there[0]["code"], "unreadable-file");
  EXPECT_EQ(there[0]["message"], "cannot read '" + service + "': " + f.unreadable[service]);
  const Json& here = out[kLineUri]["diagnostics"];
  ASSERT_EQ(here.size(), 1u);
  EXPECT_EQ(here[0]["message"], "not built: Brevanto_L47100-.txt beside it cannot be read");
  // Once it can be read, the pair is built again and the refusal is gone.
  f.unreadable.clear();
  // A change without a range replaces the whole text. Here it resends the same text only to
  // trigger a rebuild, now that the read succeeds.
  f.change(kLineUri, 2, Json::array({{{"text", crlf(embedded::linea)}}}));
  out = f.published();
  EXPECT_EQ(out[kLineUri]["diagnostics"], Json::array());
  EXPECT_EQ(out[kServiceUri]["diagnostics"], Json::array());
}

TEST(Server, CoalescesChangesAndKeepsTheLatestText) {
  LspFixture f;
  f.initialize();
  const std::string line = crlf(embedded::linea);
  f.open(kLineUri, line);
  f.published();
  // A full change that breaks the file, then incremental ones that mend it.
  f.change(kLineUri, 2, Json::array({{{"text", "x"}}}));
  // Range (0,0)-(0,1) is exactly the "x" left by the full change, so the original text is
  // restored.
  f.change(kLineUri, 3, Json::array({{{"range", range(0, 0, 1)}, {"text", line}}}));
  // The two edits apply in order. The second range refers to the text after the first, so it
  // renames the line just inserted from "curvaa4" to "curvas4".
  f.change(kLineUri, 4,
           Json::array({{{"range", range(10, 0, 0)}, {"text", "curvaa4,  3600,  100\r\n"}},
                        {{"range", range(10, 0, 7)}, {"text", "curvas4"}}}));
  std::map<std::string, Json> out = f.published();
  EXPECT_EQ(out[kLineUri]["version"], 4);
  EXPECT_EQ(out[kLineUri]["diagnostics"], Json::array());
  // A flush with nothing changed since the last one publishes nothing.
  EXPECT_TRUE(f.published().empty());  // nothing changed since
}

TEST(Server, MarksCharactersTheCodePageLacks) {
  LspFixture f;
  f.initialize();
  f.open(kServiceUri, replaced(crlf(embedded::treno), "INIZIO", "INIZIO \xE2\x9C\x93"));
  std::map<std::string, Json> out = f.published();
  const Json& d = out[kServiceUri]["diagnostics"];
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0]["code"], "code-page");
  // The range is one unit wide, at 79 to 80, although three bytes were inserted, so positions are
  // not byte offsets.
  EXPECT_EQ(d[0]["range"], range(12, 79, 80));
}

TEST(Server, ForgetsAPairWhenItsLastFileCloses) {
  LspFixture f;
  f.initialize();
  f.open(kLineUri, crlf(embedded::linea));
  f.open(kServiceUri, crlf(embedded::treno));
  f.published();
  EXPECT_EQ(f.server.pair_count(), 1u);
  // Closing the line file leaves the service file open. The pair is rebuilt with the line
  // description from the disk, and both URIs are published again.
  f.notify("textDocument/didClose", {{"textDocument", {{"uri", kLineUri}}}});
  EXPECT_EQ(f.published().size(), 2u);  // rebuilt from the disk's line description
  const std::vector<Json> cleared =
      f.notify("textDocument/didClose", {{"textDocument", {{"uri", kServiceUri}}}});
  ASSERT_EQ(cleared.size(), 2u);
  for (const Json& m : cleared) EXPECT_EQ(m["params"]["diagnostics"], Json::array());
  EXPECT_EQ(f.server.pair_count(), 0u);
  EXPECT_EQ(f.server.document_count(), 0u);
  // Nothing is left pending after the pair is forgotten.
  EXPECT_TRUE(f.published().empty());
}

TEST(Server, OutlinesSectionsAndEntries) {
  LspFixture f;
  f.initialize();
  f.open(kServiceUri, crlf(embedded::treno));
  const Json symbols = f.request("textDocument/documentSymbol",
                                 {{"textDocument", {{"uri", kServiceUri}}}})["result"];
  std::vector<std::string> names;
  // Sections and their children are flattened into one list of names. Each child is written as
  // "name / detail" with two leading spaces.
  for (const Json& s : symbols) {
    names.push_back(s["name"]);
    for (const Json& child : s.value("children", Json::array())) {
      names.push_back("  " + child["name"].get<std::string>() + " / " +
                      child["detail"].get<std::string>());
    }
  }
  ASSERT_GE(names.size(), 12u);
  EXPECT_EQ(names[0], "[generale]");
  // The index of "[stazioni]" in `names` equals its index in `symbols`, so the three sections
  // before it list no children.
  EXPECT_EQ(names[3], "[stazioni]");
  EXPECT_EQ(names[4], "  INIZIO / stazione at 0 m");
  EXPECT_EQ(names[5], "  Milano - P.ta venezia / stazione at 1000 m");
  EXPECT_EQ(names[11], "[rallentamenti]");
  EXPECT_EQ(names[13], "  signal at 1400 m / segnale");
  EXPECT_EQ(symbols[3]["range"], Json({{"start", {{"line", 11}, {"character", 0}}},
                                       {"end", {{"line", 18}, {"character", 88}}}}));

  // The field stream reads a line end as a comma: a name on the next line is
  // the station's all the same, and the entry reaches to it.
  f.change(kServiceUri, 2, Json::array({{{"range", range(12, 70, 72)}, {"text", "\r\n"}}}));
  const Json spread = f.request("textDocument/documentSymbol",
                                {{"textDocument", {{"uri", kServiceUri}}}})["result"];
  const Json& first = spread[3]["children"][0];
  EXPECT_EQ(first["name"], "INIZIO");
  EXPECT_EQ(first["range"], Json({{"start", {{"line", 12}, {"character", 0}}},
                                  {"end", {{"line", 13}, {"character", 6}}}}));
  EXPECT_EQ(spread[3]["children"][1]["name"], "Milano - P.ta venezia");
}

}  // namespace
}  // namespace brevanto::lsp

namespace brevanto::lsp {
namespace {

// Builds the params of a position request, as used by hover and completion.
Json at(const std::string& uri, int line, int character) {
  return {{"textDocument", {{"uri", uri}}},
          {"position", {{"line", line}, {"character", character}}}};
}

TEST(Server, HoversOverKeywordsAndValues) {
  LspFixture f;
  f.initialize();
  // "1e5" replaces the sand value and a second value, "1", follows it, which is one more than the
  // entry takes.
  f.open(kServiceUri, replaced(crlf(embedded::treno), "sabbia,    100", "sabbia,    1e5,  1"));
  // The lambda returns "null" when there is no hover. Otherwise it returns the markdown text plus
  // the start and end characters of the hovered range.
  auto hover = [&](int line, int character) {
    const Json result = f.request("textDocument/hover", at(kServiceUri, line, character))["result"];
    return result.is_null()
               ? std::string("null")
               : result["contents"]["value"].get<std::string>() + " @" +
                     std::to_string(result["range"]["start"]["character"].get<int>()) + "-" +
                     std::to_string(result["range"]["end"]["character"].get<int>());
  };
  const std::string keyword = hover(21, 3);
  EXPECT_TRUE(
      keyword.starts_with("**segnale**: a signal\n\n1. `posizione` (m), 32-bit: where the "
                          "signal stands\n2. `sx`, 32-bit: "))
      << keyword;
  EXPECT_TRUE(keyword.ends_with("```\nsegnale, 1400, 2, 4, 1, 1, 0, 2, 2, 1, 1, 255\n``` @0-7"));
  // A position's cell in the metres `dump` shows for it.
  const std::string position = hover(21, 13);
  EXPECT_TRUE(position.starts_with(
      "`segnale`, value 1. `posizione` (m), 32-bit: where the signal stands\n\nread as 1400; "
      "lands in cell 29 (1400 m, as `dump` shows its objects); after the build it holds: signal "
      "(line 22), speed limit 90 km/h, gradient 0, adhesion 100\n\nrule: (posizione + 100) / 50 "
      "at most N, else code-15"))
      << position;
  EXPECT_TRUE(position.ends_with(" @12-16")) << position;
  const std::string speed = hover(8, 16);  // velocita, 0, 90: a profile cell
  EXPECT_NE(speed.find("lands in cell 0 (0-50 m)"), std::string::npos) << speed;
  // Column 52 is the signal's eleventh value.
  const std::string tempo = hover(21, 52);
  EXPECT_TRUE(tempo.starts_with("`segnale`, value 11. `tempo`")) << tempo;
  EXPECT_NE(tempo.find("\n\nbuild: the cell's tempo byte when sx is 2"), std::string::npos);
  // The hover reports "1e5" as read as 1, and its range covers all three characters, 11 to 14.
  EXPECT_TRUE(hover(3, 12).starts_with("`sabbia`, value 1. `sand`, 16-bit: sand\n\nread as 1\n\n"));
  EXPECT_TRUE(hover(3, 12).ends_with(" @11-14"));
  // The extra "1" at column 17 is not a sand value. It is taken as the next keyword field.
  EXPECT_EQ(hover(3, 17),
            "`sabbia` takes 1 values: this field is read as the next keyword field @17-18");
  EXPECT_EQ(hover(0, 3), "null");  // the section header
  // A position past the last line gives null rather than an error.
  EXPECT_EQ(hover(99, 0), "null");

  // Writing 100000 in place of "1e5" exceeds the 16-bit range given in the hover, which reports
  // that the build would fail with code 25.
  f.change(kServiceUri, 2, Json::array({{{"range", range(3, 11, 14)}, {"text", "100000"}}}));
  EXPECT_TRUE(hover(3, 12).starts_with(
      "`sabbia`, value 1. `sand`, 16-bit: sand\n\ntoo wide for its field (-32768 to 32767): "
      "the build fails with code 25"));
}

TEST(Server, CompletesKeywordsOfTheSectionWithTheirValues) {
  LspFixture f;
  // Snippet support is declared here so that completions come back as snippets.
  f.request(
      "initialize",
      {{"capabilities",
        {{"textDocument", {{"completion", {{"completionItem", {{"snippetSupport", true}}}}}}}}}});
  const std::string line = replaced(crlf(embedded::linea), "[pendenze]", "[pendenze]\r\n  pen");
  f.open(kLineUri, line);
  auto labels = [&](int at_line, int character) {
    std::vector<std::string> out;
    const Json items =
        f.request("textDocument/completion", at(kLineUri, at_line, character))["result"];
    for (const Json& item : items) out.push_back(item["label"]);
    return out;
  };
  // What is typed filters; before it, every entry of the section.
  EXPECT_EQ(labels(16, 5), std::vector<std::string>{"pendenza"});
  // At column 2, before the typed text, every keyword of the section is offered in this order.
  EXPECT_EQ(labels(16, 2), (std::vector<std::string>{"pendenza", "curvas5", "montagna",
                                                     "indicatori_vmax", "cartello_indicatore"}));
  const Json item = f.request("textDocument/completion", at(kLineUri, 16, 5))["result"][0];
  EXPECT_EQ(item["textEdit"]["newText"], "pendenza, ${1:position}, ${2:gradient}");
  // The edit replaces just the typed "pen", characters 2 to 5. insertTextFormat 2 marks a snippet.
  EXPECT_EQ(item["textEdit"]["range"], range(16, 2, 5));
  EXPECT_EQ(item["insertTextFormat"], 2);
  EXPECT_EQ(labels(2, 0).size(), 8u);  // the general section's entries
  EXPECT_TRUE(labels(2, 33).empty());  // a value

  // An editor without snippets gets the entry with its example values.
  LspFixture plain;
  plain.initialize();
  plain.open(kLineUri, line);
  const Json first = plain.request("textDocument/completion", at(kLineUri, 16, 5))["result"][0];
  // Without snippet support, each placeholder becomes an example value and the format is 1, plain
  // text.
  EXPECT_EQ(first["textEdit"]["newText"], "pendenza, 0, 0");
  EXPECT_EQ(first["insertTextFormat"], 1);
}

// Every value named where it stands, also when its entry runs over lines;
// every field told by what the reading makes of it.
TEST(Server, NamesEveryValueAndTellsEveryField) {
  LspFixture f;
  const Json capabilities = f.request("initialize", {{"capabilities", Json::object()}})["result"];
  EXPECT_EQ(capabilities["capabilities"]["inlayHintProvider"], true);
  EXPECT_EQ(capabilities["capabilities"]["semanticTokensProvider"]["full"], true);
  const Json types = capabilities["capabilities"]["semanticTokensProvider"]["legend"]["tokenTypes"];
  // The clock entry has one value more than it takes. The signal's values run onto the next line.
  f.open(kServiceUri,
         "[generale]\r\n"
         "-- the clock\r\n"
         "orologio, 7, 0, 45, 9\r\n"
         "segnale, 1400, 2, 4\r\n"
         "  1, 1, 0, 2, 2, 1, 1, 255\r\n"
         "[fine]\r\n");
  auto hints = [&](int from, int to) {
    const Json span = {{"start", {{"line", from}, {"character", 0}}},
                       {"end", {{"line", to}, {"character", 0}}}};
    return f.request("textDocument/inlayHint",
                     {{"textDocument", {{"uri", kServiceUri}}}, {"range", span}})["result"];
  };
  std::vector<std::string> named;
  for (const Json& h : hints(3, 5)) {
    named.push_back(std::to_string(h["position"]["line"].get<int>()) + ":" +
                    std::to_string(h["position"]["character"].get<int>()) + " " +
                    h["label"].get<std::string>());
  }
  EXPECT_EQ(named, (std::vector<std::string>{
                       "3:9 posizione:", "3:15 sx:", "3:18 s1:", "4:2 s2:", "4:5 s3:", "4:8 rapp:",
                       "4:11 dx:", "4:14 d1:", "4:17 d2:", "4:20 d3:", "4:23 tempo:"}));
  const Json all = hints(0, 9);
  // The clock's fourth value, 9, is a value too many and gets no hint, so the count is 3 + 11 =
  // 14.
  EXPECT_EQ(all.size(), 14u);  // the clock's three and the signal's eleven

  const Json data = f.request("textDocument/semanticTokens/full",
                              {{"textDocument", {{"uri", kServiceUri}}}})["result"]["data"];
  // LSP encodes semantic tokens as five integers each: line delta, start delta, length, type index
  // and modifiers.
  ASSERT_EQ(data.size() % 5, 0u);
  std::vector<std::string> told;
  int64_t line = 0, character = 0;
  for (size_t i = 0; i < data.size(); i += 5) {
    line += data[i].get<int64_t>();
    // The start is relative to the previous token only when the line delta is 0. On a new line it
    // is absolute.
    character = data[i].get<int64_t>() == 0 ? character + data[i + 1].get<int64_t>()
                                            : data[i + 1].get<int64_t>();
    told.push_back(std::to_string(line) + ":" + std::to_string(character) + "+" +
                   std::to_string(data[i + 2].get<int>()) + " " +
                   types[data[i + 3].get<size_t>()].get<std::string>());
  }
  // The clock's surplus 9 at 2:20 is marked ignored. Headers are typed as namespace, and both of
  // the signal's lines are typed as numbers.
  EXPECT_EQ(told, (std::vector<std::string>{
                      "0:0+10 namespace", "1:0+12 comment", "2:0+8 keyword",  "2:10+1 number",
                      "2:13+1 number",    "2:16+2 number",  "2:20+1 ignored", "3:0+7 keyword",
                      "3:9+4 number",     "3:15+1 number",  "3:18+1 number",  "4:2+1 number",
                      "4:5+1 number",     "4:8+1 number",   "4:11+1 number",  "4:14+1 number",
                      "4:17+1 number",    "4:20+1 number",  "4:23+3 number",  "5:0+6 namespace"}));
}

}  // namespace
}  // namespace brevanto::lsp

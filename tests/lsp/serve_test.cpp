// The loop on a stream: every message answered in order, the exit status
// as the protocol says.
#include "lsp/serve.h"

#include <gtest/gtest.h>

#include <sstream>

#include "lsp/framing.h"
#include "lsp/protocol.h"
#include "lsp_fixture.h"

namespace brevanto::lsp {
namespace {

// The status serve() returned, plus every message it wrote, each parsed from its frame in the
// order written.
struct Session {
  int status;
  std::vector<Json> sent;
};

// Each body is framed. `tail` is appended raw, which lets a test add bytes after `exit` or a
// cut-off frame.
Session run(const std::vector<std::string>& bodies, const std::string& tail = "") {
  std::string input;
  for (const std::string& body : bodies) input += frame(body);
  std::istringstream in(input + tail);
  std::ostringstream out;
  // The fixture's disk lambdas capture `f`. serve() returns before `f` goes out of scope, so those
  // captures stay valid.
  LspFixture f;  // for its disk
  // serve() is passed a zero duration as its fourth argument.
  const int status = serve(in, out, f.server_disk(), std::chrono::milliseconds(0));
  Session session{status, {}};
  std::istringstream written(out.str());
  // read_frame() yields nothing once the output is used up. Every frame that was written must
  // carry an empty error.
  while (std::optional<Frame> sent = read_frame(written)) {
    EXPECT_EQ(sent->error, "");
    session.sent.push_back(Json::parse(sent->body));
  }
  return session;
}

const std::string kInit = R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})";
const std::string kShutdown = R"({"jsonrpc":"2.0","id":9,"method":"shutdown"})";
// `exit` has no id, so it is a notification.
const std::string kExit = R"({"jsonrpc":"2.0","method":"exit"})";

TEST(Serve, AnswersInOrderAndEndsAsTheProtocolSays) {
  const Json open = {{"jsonrpc", "2.0"},
                     {"method", "textDocument/didOpen"},
                     {"params",
                      {{"textDocument",
                        {{"uri", kServiceUri}, {"version", 1}, {"text", crlf(embedded::treno)}}}}}};
  const Json hover = {
      {"jsonrpc", "2.0"},
      {"id", 2},
      {"method", "textDocument/hover"},
      {"params",
       {{"textDocument", {{"uri", kServiceUri}}}, {"position", {{"line", 21}, {"character", 2}}}}}};
  // "{broken" is framed but is not JSON. The framed shutdown with id 10 comes after `exit`, so it
  // should never be read.
  const Session s = run({kInit, open.dump(), "{broken", hover.dump(), kShutdown, kExit},
                        frame(R"({"jsonrpc":"2.0","id":10,"method":"shutdown"})"));
  // The status is 0 because shutdown (id 9) came before exit.
  EXPECT_EQ(s.status, 0);
  std::vector<std::string> seen;
  for (const Json& m : s.sent) {
    // Each message is reduced to its method, its error code or the id of its result, so the order
    // can be compared as text.
    seen.push_back(m.contains("method")  ? m["method"].get<std::string>()
                   : m.contains("error") ? "error " + m["error"]["code"].dump()
                                         : "result " + m["id"].dump());
  }
  // The hover builds the pair first, so its diagnostics come before its answer;
  // nothing after `exit` is read.
  EXPECT_EQ(seen,
            (std::vector<std::string>{"result 1", "error -32700", "textDocument/publishDiagnostics",
                                      "textDocument/publishDiagnostics", "result 2", "result 9"}));
}

TEST(Serve, EndsWithOneWithoutShutdown) {
  // Exit without a prior shutdown gives 1.
  EXPECT_EQ(run({kInit, kExit}).status, 1);
  EXPECT_EQ(run({kInit}).status, 1);             // the input ends
  EXPECT_EQ(run({kInit, kShutdown}).status, 0);  // shut down, then the input ends
  // The header announces five bytes but only one follows, so the stream ends mid-frame and the
  // status is 1.
  EXPECT_EQ(run({}, "Content-Length: 5\r\n\r\n{").status, 1);
}

}  // namespace
}  // namespace brevanto::lsp

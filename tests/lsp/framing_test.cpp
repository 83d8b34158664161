#include "lsp/framing.h"

#include <gtest/gtest.h>

#include <sstream>

namespace brevanto::lsp {
namespace {

// Every frame read from `stream` until its end: the body, or "!" and the error.
std::vector<std::string> frames(const std::string& stream) {
  std::istringstream in(stream);
  std::vector<std::string> out;
  while (std::optional<Frame> f = read_frame(in)) {
    out.push_back(f->error.empty() ? f->body : "!" + f->error);
  }
  return out;
}

TEST(Framing, ReadsMessagesAndRecoversFromBrokenHeaders) {
  struct Case {
    std::string stream;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"Content-Length: 2\r\n\r\n{}", {"{}"}},
      {"Content-Length: 2\r\n\r\n{}Content-Length: 3\r\n\r\n[1]", {"{}", "[1]"}},
      // Name in any letter case, other headers, bare LF line ends, blank lines between.
      {"content-length:  4 \r\nContent-Type: application/vscode-jsonrpc; charset=utf-8\r\n\r\nnull"
       "\r\n\nCONTENT-LENGTH:1\n\n7",
       {"null", "7"}},
      // A body is counted in bytes, not characters, and may hold line ends.
      {"Content-Length: 6\r\n\r\n\"\xC3\xA0\r\n\"", {"\"\xC3\xA0\r\n\""}},
      // Broken headers are reported and the next message is read.
      {"Content-Type: x\r\n\r\nContent-Length: 1\r\n\r\n1",
       {"!message without Content-Length", "1"}},
      {"Content-Length: ten\r\n\r\nContent-Length: 1\r\n\r\n2",
       {"!Content-Length is not a number", "2"}},
      {"Content-Length: -1\r\n\r\n", {"!Content-Length is not a number"}},
      {"garbage\r\n\r\nContent-Length: 1\r\n\r\n3", {"!header line without ':'", "3"}},
      // The input ends inside a message: nothing more to read.
      {"Content-Length: 10\r\n\r\n{}", {}},
      {"Content-Length: 10\r\n", {}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(frames(c.stream), c.expected) << c.stream;
}

TEST(Framing, RefusesAnOverlongBodyAndReadsPastIt) {
  const std::string body(kMaxBody + 1, ' ');
  const std::vector<std::string> read =
      frames("Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body + frame("{}"));
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0], "!message of 67108865 bytes is too long");
  EXPECT_EQ(read[1], "{}");
  // A length beyond any stream ends the reading rather than allocating it.
  EXPECT_TRUE(frames("Content-Length: 99999999999999999999\r\n\r\n").size() <= 1);
}

TEST(Framing, FrameAndReadAgree) {
  EXPECT_EQ(frame("{\"a\":1}"), "Content-Length: 7\r\n\r\n{\"a\":1}");
  EXPECT_EQ(frames(frame("x") + frame("")), (std::vector<std::string>{"x", ""}));
}

}  // namespace
}  // namespace brevanto::lsp

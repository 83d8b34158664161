#pragma once
// Content-Length framing of the language server protocol: every message is a
// block of header lines, each ended by CR LF, an empty line, then exactly
// Content-Length bytes of JSON.
#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

namespace brevanto::lsp {

// The largest message body accepted; a longer one is read past and refused,
// so that a client cannot make the server hold an unbounded buffer.
constexpr size_t kMaxBody = 64 * 1024 * 1024;

// One message read off the stream: its body, or what was wrong with its
// header (the body, if any, has then been skipped).
struct Frame {
  std::string body;
  std::string error;  // empty when the frame is sound
};

// Reads the next message; nothing at the end of the input (also when the
// input ends inside a message).
std::optional<Frame> read_frame(std::istream& in);

// The message `body` with its header, ready to be written.
std::string frame(std::string_view body);

}  // namespace brevanto::lsp

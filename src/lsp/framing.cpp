/*
 * Reads and writes language-server messages framed by Content-Length headers. read_frame reads
 * header lines through header_line up to a blank line, takes Content-Length by a case-blind name
 * match, then reads exactly that many body bytes. A malformed header is reported in Frame::error
 * instead of ending the stream, so the caller can go on with the next message. frame writes the
 * header the reader expects.
 */
#include "lsp/framing.h"

#include <charconv>

namespace brevanto::lsp {
namespace {

// A header line without its line end; nothing at the end of the input. Lines
// longer than a header can sensibly be are cut, the rest read past.
std::optional<std::string> header_line(std::istream& in) {
  constexpr size_t kMaxLine = 4096;
  std::string line;
  int c = 0;
  while ((c = in.get()) != std::char_traits<char>::eof()) {
    if (c == '\n') {
      // A lone LF is accepted as a line end as well as CR LF.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return line;
    }
    // Bytes past 4096 are read but dropped, so one long line cannot grow memory.
    if (line.size() < kMaxLine) line.push_back(static_cast<char>(c));
  }
  return std::nullopt;
}

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Case folding is ASCII only, as header names are.
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The value of a Content-Length header; nothing when it is not a number.
std::optional<size_t> content_length(std::string_view value) {
  value = trimmed(value);
  size_t length = 0;
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), length);
  // Trailing text and signs are refused, e.g. "12abc" and "-1" give nothing, though blanks around
  // the number are trimmed first.
  if (ec != std::errc{} || end != value.data() + value.size()) return std::nullopt;
  return length;
}

}  // namespace

std::optional<Frame> read_frame(std::istream& in) {
  Frame frame;
  std::optional<size_t> length;
  bool any_header = false;
  for (;;) {
    std::optional<std::string> line = header_line(in);
    if (!line) return std::nullopt;
    if (line->empty()) {
      if (any_header) break;
      continue;  // blank lines between messages are tolerated
    }
    any_header = true;
    const size_t colon = line->find(':');
    if (colon == std::string::npos) {
      frame.error = "header line without ':'";
      // Reading goes on to the blank line, so a later Content-Length can still be found.
      continue;
    }
    if (!same_name(std::string_view(*line).substr(0, colon), "Content-Length")) continue;
    length = content_length(std::string_view(*line).substr(colon + 1));
    if (!length) frame.error = "Content-Length is not a number";
  }
  // Without a length the body cannot be found, so nothing is skipped.
  if (!length) {
    if (frame.error.empty()) frame.error = "message without Content-Length";
    return frame;
  }
  if (*length > kMaxBody) {
    in.ignore(static_cast<std::streamsize>(*length));
    // Reaching the end here means the input stopped inside the body.
    if (in.eof()) return std::nullopt;
    frame.error = "message of " + std::to_string(*length) + " bytes is too long";
    return frame;
  }
  frame.body.resize(*length);
  in.read(frame.body.data(), static_cast<std::streamsize>(*length));
  // A short read means the input ended inside the message.
  if (static_cast<size_t>(in.gcount()) != *length) return std::nullopt;
  return frame;
}

std::string frame(std::string_view body) {
  std::string out = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  out.append(body);
  return out;
}

}  // namespace brevanto::lsp

#pragma once
// Positions in a document's text as the protocol counts them: lines from 0
// (a line ends at CR LF, LF or CR), characters in UTF-16 code units.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brevanto::lsp {

struct Position {
  int64_t line = 0;
  int64_t character = 0;
  friend bool operator==(const Position&, const Position&) = default;
};

struct Range {
  Position start;
  Position end;
  friend bool operator==(const Range&, const Range&) = default;
};

// The byte offset of a position in UTF-8 text. A character past the end of
// its line means the line's end, a line past the last the end of the text, as
// the protocol asks; a position inside a UTF-8 sequence moves to its end.
size_t offset_of(std::string_view utf8, Position position);

// Replaces a range of the text (an incremental change); an end before the
// start is taken as the start.
void replace_range(std::string& utf8, const Range& range, std::string_view new_text);

// The lines of a text, without their line ends.
std::vector<std::string_view> split_lines(std::string_view text);

// UTF-8 text as Windows-1252 bytes, as the file would hold them when saved
// in the code page the build reads: each character the code page lacks (and
// each byte of broken UTF-8) becomes "?" and its place is listed. Every byte
// of the result is one UTF-16 unit of the original line, so a column of the
// bytes is a character position of the text.
struct CodePageText {
  std::string bytes;
  std::vector<Position> unwritable;
};
CodePageText to_code_page(std::string_view utf8);

}  // namespace brevanto::lsp

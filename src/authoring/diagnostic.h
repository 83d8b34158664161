#pragma once
// Diagnostics as data: what an author is told, where, and why. Every
// presentation (the compiler form, JSON, SARIF, an editor) is made from these.
#include <cstdint>
#include <string>
#include <vector>

namespace brevanto {

enum class Severity : uint8_t { kError, kWarning, kNote };

std::string_view severity_name(Severity severity);  // "error", "warning", "note"

// A place in a file. Lines and columns count from 1; a column range covers
// `column` to `end_column` - 1 (characters of the source, which is one byte a
// character). A line or column of 0 is unknown: the diagnostic names the
// file (and line) only.
struct Location {
  std::string file;
  int32_t line = 0;
  int32_t column = 0;
  int32_t end_column = 0;
};

struct Note {
  Location location;
  std::string message;
};

// What a source was found saved as, when it is not the code page it is read in.
enum class Encoding : uint8_t { kNone, kUtf8, kUtf16 };

// A replacement that mends what a diagnostic reports: the text within
// `range` (one line) becomes `new_text`.
struct Fix {
  std::string title;
  Location range;
  std::string new_text;
};

// Every presentation reads these fields; none reads a message's words.
struct Diagnostic {
  Severity severity = Severity::kError;
  Location location;
  std::string rule;  // stable: "code-16", "code-25-end-of-file", "near-keyword"
  std::string message;
  std::vector<Note> notes;
  // Further diagnostics of the same kind left out after this one: a flood of
  // one mistake is cut short after the first kWarningsKept.
  int64_t more_like_this = 0;
  // The build error code of a rejection, or the number an integrity check
  // shows (1250, 1251); 0 for a warning.
  int32_t code = 0;
  Encoding encoding = Encoding::kNone;  // for rule "encoding": what the file is saved as
  std::vector<Fix> fixes = {};          // made with the diagnostic
};

}  // namespace brevanto

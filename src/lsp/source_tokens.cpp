#include "lsp/source_tokens.h"

#include "line_reader/field_stream.h"
#include "line_reader/keywords.h"
#include "model/build.h"

namespace brevanto::lsp {
namespace {

// Comment fields passed over in a row before the next is read as it is.
constexpr int kGeneralCommentSkips = 10;
constexpr int kCommentSkips = 2;

struct Walk {
  FieldStream in;
  std::vector<SourceToken> tokens;
};

void add(Walk& w, TokenKind kind, const EntrySpec* entry = nullptr, size_t value = 0) {
  w.tokens.push_back({kind, {w.in.line() - 1, w.in.column() - 1}, w.in.width(), entry, value});
}

// A section header: "[curve]" and the like.
bool is_header(std::string_view field) {
  return field.size() >= 2 && field.front() == '[' && field.find(']') != std::string_view::npos;
}

// An unread field: a header, else a field the reading passes over.
void pass_over(Walk& w, std::string_view field) {
  add(w, is_header(field) ? TokenKind::kHeader : TokenKind::kIgnored);
}

// The next keyword field, after the comment fields the reading drops; nothing
// when it is the last field of the file, which is never interpreted.
std::optional<std::string_view> next_keyword(Walk& w, int skips) {
  if (w.in.exhausted()) return std::nullopt;
  std::string_view field = w.in.text();
  for (int n = 0; n < skips && has(field, "-") && !w.in.exhausted(); ++n) {
    add(w, TokenKind::kComment);
    field = w.in.text();
  }
  if (w.in.exhausted()) {
    has(field, "-") ? add(w, TokenKind::kComment) : pass_over(w, field);
    return std::nullopt;
  }
  return field;
}

void read_values(Walk& w, const EntrySpec& entry) {
  for (size_t i = 0; i < entry.values.size(); ++i) {
    read_number(w.in, entry.values[i].type);
    add(w, entry.values[i].type == ValueType::kText ? TokenKind::kText : TokenKind::kNumber, &entry,
        i);
  }
}

// The entries the field carries, each taking its values in the readers' order.
void apply(Walk& w, Section section, std::string_view field) {
  const size_t at = w.tokens.size();
  add(w, TokenKind::kIgnored);
  bool recognised = false;
  for (const EntrySpec& entry : section_entries(section)) {
    if (!recognises(entry, field)) continue;
    if (!recognised)
      w.tokens[at] = {TokenKind::kKeyword, w.tokens[at].start, w.tokens[at].width, &entry, 0};
    recognised = true;
    read_values(w, entry);
  }
  if (!recognised && is_header(field)) w.tokens[at].kind = TokenKind::kHeader;
}

bool find_start(Walk& w) {
  while (!w.in.exhausted()) {
    const std::string_view field = w.in.text();
    if (has_nocase(field, "[generale]")) {
      add(w, TokenKind::kHeader);
      return !w.in.exhausted();
    }
    has(field, "-") ? add(w, TokenKind::kComment) : pass_over(w, field);
  }
  return false;
}

bool closes_general_section(std::string_view field) {
  return !field.starts_with("-") && has(field, "[") && has(field, "]");
}

void walk(Walk& w, Role role) {
  if (!find_start(w)) return;
  Section section = role == Role::kService ? Section::kService : Section::kGeneral;
  for (;;) {
    const int skips = section == Section::kGeneral ? kGeneralCommentSkips : kCommentSkips;
    const std::optional<std::string_view> field = next_keyword(w, skips);
    if (!field) return;
    apply(w, section, *field);
    if (section == Section::kGeneral && closes_general_section(*field)) section = Section::kBody;
  }
}

}  // namespace

std::vector<SourceToken> source_tokens(Role role, std::string_view bytes) {
  Walk w{FieldStream(bytes), {}};
  try {
    walk(w, role);
  } catch (const ReadFailure&) {
    // A value missing at the end of the file, or a number too wide: the
    // reading stops here, and so do the tokens.
  }
  return w.tokens;
}

}  // namespace brevanto::lsp

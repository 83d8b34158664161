#include "authoring/lint.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>

#include "authoring/catalogue.h"
#include "authoring/entry_map.h"
#include "authoring/foreign_words.h"
#include "authoring/source_texts.h"
#include "line_reader/field_stream.h"
#include "line_reader/keywords.h"
#include "line_reader/reading_rules.h"
#include "model/build.h"
#include "platform/cp1252.h"

namespace brevanto {
namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// How the field stream reads a number token: a sign and digits, or 0.
bool starts_with_number(std::string_view token) {
  if (!token.empty() && (token[0] == '+' || token[0] == '-')) token.remove_prefix(1);
  return !token.empty() && is_digit(token[0]);
}

std::string_view trimmed(std::string_view s) {
  const size_t start = s.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  return s.substr(start, s.find_last_not_of(" \t") - start + 1);
}

std::string quote(std::string_view bytes) {
  return "'" + cp1252_to_utf8(bytes) + "'";
}

std::string ordinal(size_t n) {
  const char* suffix = (n % 10 == 1 && n != 11)   ? "st"
                       : (n % 10 == 2 && n != 12) ? "nd"
                       : (n % 10 == 3 && n != 13) ? "rd"
                                                  : "th";
  return std::to_string(n) + suffix;
}

// A place in the file being walked, without the file's name: cheap to keep
// for every keyword field.
struct Spot {
  int32_t line = 0;
  int32_t column = 0;
  int32_t end_column = 0;
};

// One entry being read: its catalogue row, where its keyword stands, and
// where its last value was read.
struct EntryRead {
  const EntrySpec* form = nullptr;
  Spot at;
  int32_t last_value_line = 0;
  bool reported = false;      // one warning about its values is enough
  bool value_warned = false;  // a value reads otherwise than written: no checks on it
  // Values were lost or are read out of step: what later values hold says
  // nothing more (only a next keyword read as a value is worth a word).
  bool slipped = false;
};

// The warnings found, at most kWarningsKept of each kind, and how many of
// each kind there were: a flood of one mistake in a large file would
// otherwise hold gigabytes.
struct Findings {
  std::vector<Diagnostic> kept;
  std::map<std::string, int64_t> counts;
};

struct Walk {
  Walk(std::string_view file_name, const std::string& source, Findings& sink, Source kind,
       EntryMap* entry_map)
      : in(source), file(file_name), found(sink), source(kind), map(entry_map) {}

  FieldStream in;
  std::string file;
  Findings& found;
  Source source;
  EntryMap* map;                        // filled when asked for
  Section section = Section::kGeneral;  // where the walk stands
  int32_t surplus_line = 0;          // the line of the last entry's values, where more are surplus
  int32_t surplus_keyword_line = 0;  // the line of that entry's keyword
  const EntrySpec* surplus_entry = nullptr;
  int recognised = 0;  // entries read
};

Spot spot(const Walk& w) {
  return Spot{w.in.line(), w.in.column(), w.in.column() + w.in.width()};
}

TextRange field_range(const FieldStream& in) {
  return TextRange{in.line(), in.column(), in.end_line(), in.end_column()};
}

// Notes a field read where a keyword stands in the entry map, when there is one.
void map_field(Walk& w, FieldRole role, const EntrySpec* catalogued, MappedField keyword) {
  if (w.map == nullptr) return;
  w.map->entries.push_back(MappedEntry{role, catalogued, w.source, w.section, keyword, {}, true});
}

// Notes a value of the entry just mapped.
void map_value(Walk& w, std::string_view text) {
  if (w.map == nullptr || w.map->entries.empty()) return;
  w.map->entries.back().values.push_back(MappedField{field_range(w.in), text});
}

Location located(const Walk& w, Spot at) {
  return Location{w.file, at.line, at.column, at.end_column};
}

Location here(const Walk& w) {
  return located(w, spot(w));
}

void warn(Walk& w, const Location& at, std::string rule, std::string message,
          std::vector<Note> notes = {}, std::vector<Fix> fixes = {}) {
  if (++w.found.counts[warning_kind(rule, message)] > kWarningsKept) return;
  Diagnostic d{Severity::kWarning, at, std::move(rule), std::move(message), std::move(notes)};
  d.fixes = std::move(fixes);
  w.found.kept.push_back(std::move(d));
}

void warn(Walk& w, Spot at, std::string rule, std::string message, std::vector<Note> notes = {},
          std::vector<Fix> fixes = {}) {
  warn(w, located(w, at), std::move(rule), std::move(message), std::move(notes), std::move(fixes));
}

// The field that starts at the place just read, up to its comma or line end:
// what a keyword field would have held there.
std::string_view field_at(const Walk& w) {
  const std::string_view line = w.in.written_line();
  const size_t start = static_cast<size_t>(w.in.column() - 1);
  if (start >= line.size()) return {};
  std::string_view rest = line.substr(start);
  return trimmed(rest.substr(0, rest.find(',')));
}

bool looks_like_entry_or_header(std::string_view field) {
  return find_any_entry(field) != nullptr || is_section_header(field);
}

// A value that holds the next entry's keyword: the entry has too few values.
void too_few(Walk& w, EntryRead& e, size_t index, std::string_view field) {
  if (e.reported) return;
  e.reported = true;
  const EntrySpec& form = *e.form;
  warn(w, e.at, "too-few-values",
       quote(form.keyword) + " takes " + std::to_string(form.values.size()) + " values; its " +
           ordinal(index + 1) + " (" + std::string(form.values[index].name) + ") is read from " +
           quote(field) + " on line " + std::to_string(w.in.line()) +
           ", so what follows is read out of step",
       {Note{here(w), "the " + ordinal(index + 1) + " value is read here"}});
}

// What a number field holds besides its number.
void check_number(Walk& w, EntryRead& e, size_t index, int64_t value) {
  const std::string_view token = w.in.written();
  if (token.empty() || token[0] == '"') return;
  if (token.find_first_not_of("+-0123456789") == std::string_view::npos &&
      starts_with_number(token)) {
    return;
  }
  e.value_warned = true;
  if (!starts_with_number(token)) {
    const std::string_view field = field_at(w);
    if (looks_like_entry_or_header(field)) return too_few(w, e, index, field);
    if (e.slipped) return;
    return warn(w, here(w), "not-a-number",
                quote(token) + " is not a number and reads as 0 (" + quote(e.form->keyword) +
                    ", value " + std::string(e.form->values[index].name) + ")");
  }
  if (e.slipped) return;
  const size_t sign = (token[0] == '+' || token[0] == '-') ? 1 : 0;
  size_t end = sign;
  while (end < token.size() && is_digit(token[end])) ++end;
  if (end == token.size()) return;
  const std::string reads = " reads as " + std::to_string(value);
  if (token[end] == '.' && end + 1 < token.size() && is_digit(token[end + 1])) {
    size_t decimals = end + 1;
    while (decimals < token.size() && is_digit(token[decimals])) ++decimals;
    if (decimals == token.size()) {
      if (decimals - end == 4 && end - sign <= 3) {
        return warn(w, here(w), "thousands-dot",
                    quote(token) + reads +
                        ": a dot is a decimal point, not a thousands "
                        "separator; write the number without it");
      }
      return warn(w, here(w), "decimal-number",
                  quote(token) + reads + ": values are whole numbers, a decimal part is rounded");
    }
  }
  if (token.find(';') != std::string_view::npos) {
    e.slipped = true;
    return warn(w, here(w), "semicolon",
                quote(token) + reads +
                    ": a semicolon does not separate values and what "
                    "follows it is lost; separate values with commas");
  }
  warn(w, here(w), "number-with-text",
       quote(token) + reads + ": the characters after the number are ignored");
}

// A text that opens with a double quote runs to the next one, whatever
// lines and entries lie between: a quote left open swallows them.
void check_quote(Walk& w) {
  const std::string_view written = w.in.written();
  if (written.empty() || written[0] != '"') return;
  int32_t line = w.in.line();
  for (size_t i = 0; i < written.size(); ++i) {
    const bool crlf = written[i] == '\r' && i + 1 < written.size() && written[i + 1] == '\n';
    line += (written[i] == '\n' || written[i] == '\r') && !crlf;
  }
  const bool closed = written.size() > 1 && written.back() == '"';
  if (closed && line == w.in.line()) return;
  const Spot quote_at{w.in.line(), w.in.column(), w.in.column() + 1};
  warn(w, quote_at, "unclosed-quote",
       closed ? "the double quote that opens this text is closed only on line " +
                    std::to_string(line) + ": the text takes in every line and entry up to there"
              : "the double quote that opens this text is never closed: the text runs to the end "
                "of the file, taking in every entry after it and '[fine]'; close it on this line");
}

// Reads value `index` of the entry; false when the file ends first or the
// number does not fit (the build rejects those itself).
bool read_value(Walk& w, EntryRead& e, size_t index, int64_t& number) {
  const ValueSpec& form = e.form->values[index];
  try {
    switch (form.type) {
      case ValueType::kInt32:
      case ValueType::kInt16:
      case ValueType::kUint8:
        number = read_number(w.in, form.type);
        break;
      case ValueType::kText: {
        const std::string_view text = w.in.text();
        check_quote(w);
        map_value(w, text);
        if (w.in.line() != e.at.line && looks_like_entry_or_header(trimmed(text))) {
          too_few(w, e, index, trimmed(text));
        }
        e.last_value_line = w.in.line();
        return true;
      }
    }
  } catch (const ReadFailure& failure) {
    // A number too wide for its field was read all the same: the build
    // rejects it, the walk goes on past it.
    if (failure.detail.kind != FailureKind::kNumberTooWide) return false;
    map_value(w, w.in.written());
    e.value_warned = true;
    return true;
  }
  map_value(w, w.in.written());
  check_number(w, e, index, number);
  e.last_value_line = w.in.line();
  return true;
}

// Blanks, tabs or semicolons inside a keyword field that ends in a number:
// values meant to be separated by commas. True when it warned.
bool check_separators(Walk& w, const EntrySpec& form, std::string_view field, Spot at) {
  const std::string_view text = trimmed(field);
  if (text.empty() || !is_digit(text.back())) return false;
  if (text.find_last_of(" \t;") == std::string_view::npos) return false;
  warn(w, at, "separator",
       quote(text) +
           " holds values separated by blanks, tabs or semicolons, which make one field: "
           "separate them with commas; " +
           quote(form.keyword) + " reads its values from the fields after it");
  return true;
}

struct Profile {
  int64_t previous = -1;  // position of the last line of this kind
  bool seen = false;
};

// What the line description says that the service description's checks need.
struct LineFacts {
  int64_t length = -1;
  Profile speed, adhesion, gradient;
  Location start;  // the "[generale]" of the service description
};

void check_profile(Walk& w, Profile& p, const EntrySpec& form, int64_t position, Spot at) {
  if (p.seen && position < p.previous) {
    warn(w, at, "profile-backwards",
         quote(form.keyword) + " at " + std::to_string(position) + " m comes after one at " +
             std::to_string(p.previous) +
             " m: positions must grow, so the line before it is never written");
  }
  p.seen = true;
  p.previous = position;
}

bool position_like(const EntrySpec& form) {
  return form.section != Section::kGeneral && form.values[0].unit == "m";
}

void check_values(Walk& w, LineFacts& facts, const EntrySpec& form,
                  const std::array<int64_t, 17>& v, Spot at) {
  if (form.keyword == "lunghezza percorso") facts.length = v[0];
  if (position_like(form) && facts.length >= 0 && v[0] > facts.length) {
    warn(w, at, "beyond-line-end",
         "position " + std::to_string(v[0]) + " m lies beyond the line's length of " +
             std::to_string(facts.length) + " m, in the stretch of track past its end");
  }
  if (form.keyword == "pendenza") check_profile(w, facts.gradient, form, v[0], at);
  if (form.keyword == "aderenza") check_profile(w, facts.adhesion, form, v[0], at);
  if (form.keyword == "velocita") {
    if (!facts.speed.seen && v[0] > 0) {
      warn(w, at, "no-speed-from-0",
           "the first speed limit starts at " + std::to_string(v[0]) +
               " m: the line before it has a speed limit of 0 km/h; add 'velocita, 0, ...'");
    }
    check_profile(w, facts.speed, form, v[0], at);
  }
  if (form.keyword == "orologio" &&
      (v[0] < 0 || v[0] > 23 || v[1] < 0 || v[1] > 59 || v[2] < 0 || v[2] > 59)) {
    warn(w, at, "clock-out-of-range",
         "the clock " + std::to_string(v[0]) + ":" + std::to_string(v[1]) + ":" +
             std::to_string(v[2]) +
             " is no time of day (hours 0 to 23, minutes and seconds "
             "0 to 59); the simulator takes the values as they are");
  }
}

// Reads every value of one entry; false when the file ends in them.
// `reported`: a warning about the entry was given already.
bool read_entry(Walk& w, LineFacts& facts, const EntrySpec& form, Spot at, bool reported) {
  EntryRead e{&form, at, at.line, reported, false, reported};
  std::array<int64_t, 17> values{};  // the longest entry, a station, takes 17
  for (size_t k = 0; k < form.values.size(); ++k) {
    if (!read_value(w, e, k, values[k])) return false;
  }
  ++w.recognised;
  w.surplus_line = e.last_value_line;
  w.surplus_keyword_line = at.line;
  // Values read out of step say nothing more, and neither does what follows them.
  w.surplus_entry = e.reported ? nullptr : &form;
  if (!e.reported && !e.value_warned) check_values(w, facts, form, values, at);
  if (form.keyword == "velocita") facts.speed.seen = true;
  return true;
}

// The commas between two digits on a line.
std::vector<size_t> digit_commas(std::string_view line) {
  std::vector<size_t> commas;
  for (size_t i = 1; i + 1 < line.size(); ++i) {
    if (line[i] == ',' && is_digit(line[i - 1]) && is_digit(line[i + 1])) commas.push_back(i);
  }
  return commas;
}

// A decimal comma split one value in two when the line holds the entry's
// keyword, its values, one field more and one comma between digits: the fix
// writes the whole number the build reads for the value with a decimal point.
// With more such commas, which one was meant is unclear: no fix.
std::vector<Fix> decimal_comma_fix(const Walk& w, std::string_view line, Spot at,
                                   const std::vector<size_t>& commas) {
  const bool one_more = w.surplus_keyword_line == at.line &&
                        line.find(',', static_cast<size_t>(at.end_column - 1)) == line.npos;
  if (!one_more || commas.size() != 1) return {};
  const size_t comma = commas[0];
  size_t start = comma;
  size_t end = comma + 1;
  while (start > 0 && is_digit(line[start - 1])) --start;
  while (end < line.size() && is_digit(line[end])) ++end;
  if (start > 0 && line[start - 1] == '-') --start;
  const std::string written(line.substr(start, end - start));
  std::string decimal = written;
  decimal[comma - start] = '.';
  std::string whole;
  try {
    whole = std::to_string(FieldStream(decimal).i32());
  } catch (const ReadFailure&) {
    return {};  // too wide for any value: the build rejects it itself
  }
  const Location range{w.file, at.line, static_cast<int32_t>(start) + 1,
                       static_cast<int32_t>(end) + 1};
  return {Fix{"Write " + written + " as the whole number " + whole, range, whole}};
}

// A keyword field that begins with a number on the line of the last entry's
// values: that entry was given more values than it takes.
void check_surplus(Walk& w, std::string_view field, Spot at) {
  if (w.surplus_entry == nullptr || at.line != w.surplus_line) return;
  if (!starts_with_number(trimmed(field))) return;
  const EntrySpec& form = *w.surplus_entry;
  w.surplus_entry = nullptr;
  const std::string_view line = w.in.written_line();  // the field just read is on it
  const std::vector<size_t> commas = digit_commas(line);
  warn(
      w, at, "too-many-values",
      quote(form.keyword) + " takes " + std::to_string(form.values.size()) + " values; " +
          quote(trimmed(field)) +
          " and what follows on this line stand where a keyword is expected and are ignored" +
          (commas.empty() ? "" : " (a decimal comma splits one value in two: write whole numbers)"),
      {}, decimal_comma_fix(w, line, at, commas));
}

// The usual texts of the keywords of a section, for the near-miss warning.
std::vector<std::string> usual_texts(Section section, bool geometry) {
  std::vector<std::string> texts;
  for (const EntrySpec& entry : entry_catalogue()) {
    if (entry.section != section) continue;
    if (entry.word == "curva") {
      if (!geometry) continue;
      for (char side : {'s', 'd'}) {
        for (char digit = '1'; digit <= '6'; ++digit)
          texts.push_back({'c', 'u', 'r', 'v', 'a', side, digit});
      }
      continue;
    }
    texts.emplace_back(entry.keyword);
  }
  if (section == Section::kGeneral) texts.emplace_back("ripetizione segnali 9 codici");
  return texts;
}

// A keyword mistyped, or written in another language.
void check_near_keyword(Walk& w, std::string_view field, Spot at,
                        const std::vector<std::string>& texts, Section section, bool geometry) {
  if (trimmed(field).size() < 4) return;  // too short to be a keyword gone wrong
  std::vector<std::string_view> views(texts.begin(), texts.end());
  if (std::optional<std::string_view> usual = near_keyword(field, views)) {
    warn(w, at, "near-keyword", near_keyword_warning(field, *usual), {},
         {Fix{"Replace with '" + std::string(*usual) + "'", located(w, at), std::string(*usual)}});
  } else if (std::optional<std::string> foreign =
                 foreign_keyword_warning(field, section, geometry)) {
    warn(w, at, "near-keyword", *foreign);
  }
}

// The next keyword field, past up to `skips` comment fields; nullopt when the
// file is exhausted after it, so that it is never interpreted.
struct KeywordField {
  std::string_view field;  // into the source's bytes
  Spot at;
  TextRange range;
  int32_t comment_line = 0;    // line of the comment passed over just before it
  bool comment_taken = false;  // a comment taken as a keyword field: too many in a row
};

std::optional<KeywordField> next_keyword(Walk& w, int skips) {
  if (w.in.exhausted()) return std::nullopt;
  KeywordField k{w.in.text(), spot(w), field_range(w.in), 0, false};
  for (int n = 0; n < skips && is_comment(k.field); ++n) {
    if (w.in.exhausted()) return std::nullopt;
    const int32_t comment = k.at.line;
    k = KeywordField{w.in.text(), spot(w), field_range(w.in), comment, false};
    k.comment_taken = n + 1 == skips && is_comment(k.field);
  }
  // The general section's reader takes the field after its comments even
  // when it is the file's last; elsewhere the last field is never interpreted.
  const bool after_comments = skips == kGeneralCommentSkips && k.comment_line != 0;
  if (w.in.exhausted() && !after_comments) return std::nullopt;
  return k;
}

// A comment that hides no entry is harmless; one whose later field, or whose
// third line in a row, is read as an entry is not. True when it warned.
bool check_comment(Walk& w, const KeywordField& k, const EntrySpec& form, int skips) {
  if (k.comment_taken) {
    warn(w, k.at, "comment-read",
         "this is comment number " + std::to_string(skips + 1) +
             " in a row, which is read as an entry: " + quote(form.keyword));
    return true;
  }
  if (k.comment_line != k.at.line) return false;
  warn(w, k.at, "comment-entry",
       "the comment on this line holds a comma: the field after it, " + quote(trimmed(k.field)) +
           ", is read as the entry " + quote(form.keyword));
  return true;
}

// Every entry of `section` the field carries, in the catalogue's order.
// Returns the number found, or -1 when the file ended inside one.
int apply_entries(Walk& w, LineFacts& facts, Section section, const KeywordField& k, int skips,
                  bool geometry) {
  int found = 0;
  bool reported = false;
  for (const EntrySpec& form : section_entries(section)) {
    if (!recognises(form, k.field)) continue;
    if (form.word == "curva" && !geometry) continue;
    if (found == 0) {
      reported = check_comment(w, k, form, skips);
      reported = check_separators(w, form, k.field, k.at) || reported;
    }
    ++found;
    map_field(w, FieldRole::kEntry, &form, MappedField{k.range, k.field});
    if (!read_entry(w, facts, form, k.at, reported)) return -1;
  }
  if (found == 0) {
    map_field(w, is_section_header(k.field) ? FieldRole::kHeader : FieldRole::kUnknown, nullptr,
              MappedField{k.range, k.field});
  }
  return found;
}

// Passes over everything up to the first "[generale]"; its place, or nullopt.
std::optional<Spot> find_start(Walk& w) {
  while (!w.in.exhausted()) {
    const std::string_view field = w.in.text();
    if (opens_description(field)) {
      map_field(w, FieldRole::kHeader, nullptr, MappedField{field_range(w.in), field});
      return spot(w);
    }
  }
  return std::nullopt;
}

void warn_misplaced(Walk& w, const KeywordField& k, const EntrySpec& form, std::string_view where) {
  warn(w, k.at, "misplaced-entry",
       quote(form.keyword) + " is " + std::string(where) + " and is ignored here");
}

// The general section; true when a header closed it.
bool lint_general(Walk& w, LineFacts& facts, bool geometry) {
  w.section = Section::kGeneral;
  const std::vector<std::string> texts = usual_texts(Section::kGeneral, geometry);
  std::vector<KeywordField> body_entries;
  while (std::optional<KeywordField> k = next_keyword(w, kGeneralCommentSkips)) {
    const int found =
        apply_entries(w, facts, Section::kGeneral, *k, kGeneralCommentSkips, geometry);
    if (found < 0) return false;
    if (found == 0) {
      check_surplus(w, k->field, k->at);
      if (find_entry(Section::kBody, k->field)) {
        body_entries.push_back(*k);
      } else {
        check_near_keyword(w, k->field, k->at, texts, Section::kGeneral, geometry);
      }
    }
    if (is_section_header(k->field)) {
      if (w.map != nullptr) w.map->entries.back().section = Section::kBody;
      for (const KeywordField& entry : body_entries) {
        warn_misplaced(w, entry, *find_entry(Section::kBody, entry.field),
                       "a body entry in the general section; write it after a header such as "
                       "'[curve]'");
      }
      return true;
    }
  }
  if (!body_entries.empty()) {
    warn(w, body_entries.front().at, "no-section-header",
         "no header such as '[curve]' closes the general section, so it runs to the end of the "
         "file and its " +
             std::to_string(body_entries.size()) +
             " body entries (curves, gradients, tunnels, boards) are ignored");
  }
  return false;
}

void lint_body(Walk& w, LineFacts& facts, bool geometry) {
  w.section = Section::kBody;
  const std::vector<std::string> texts = usual_texts(Section::kBody, geometry);
  while (std::optional<KeywordField> k = next_keyword(w, kCommentSkips)) {
    const int found = apply_entries(w, facts, Section::kBody, *k, kCommentSkips, geometry);
    if (found < 0) return;
    if (found > 0) continue;
    check_surplus(w, k->field, k->at);
    if (const EntrySpec* other = find_entry(Section::kGeneral, k->field)) {
      warn_misplaced(w, *k, *other, "a general entry after the general section");
    } else if (const EntrySpec* service = find_entry(Section::kService, k->field)) {
      warn_misplaced(w, *k, *service, "an entry of the service description");
    } else {
      check_near_keyword(w, k->field, k->at, texts, Section::kBody, geometry);
    }
  }
}

void lint_line(Walk& w, LineFacts& facts, bool geometry) {
  if (!find_start(w)) return;  // the build rejects that itself
  if (lint_general(w, facts, geometry)) lint_body(w, facts, geometry);
}

// The entries a service description without "[generale]" holds, all unread.
int count_entries(const std::string& bytes) {
  FieldStream in(bytes);
  int count = 0;
  while (!in.exhausted()) count += find_entry(Section::kService, in.text()) ? 1 : 0;
  return count;
}

std::string no_generale(int entries) {
  return "the service description has no '[generale]', so " +
         (entries == 0 ? std::string("nothing of it")
                       : "none of its " + std::to_string(entries) + " entries") +
         " is read: no station, no signal, speed 0 everywhere; write '[generale]' before " +
         (entries == 0 ? "its entries" : "them");
}

void lint_service(Walk& w, LineFacts& facts, const std::string& bytes) {
  w.section = Section::kService;
  const std::optional<Spot> start = find_start(w);
  if (!start) {
    // The build accepts it, but a scenario with no entry read is never meant.
    w.found.kept.push_back(Diagnostic{Severity::kError,
                                      located(w, Spot{1, 0, 0}),
                                      "no-generale",
                                      no_generale(count_entries(bytes)),
                                      {}});
    return;
  }
  const std::vector<std::string> texts = usual_texts(Section::kService, true);
  while (std::optional<KeywordField> k = next_keyword(w, kCommentSkips)) {
    const int found = apply_entries(w, facts, Section::kService, *k, kCommentSkips, true);
    if (found < 0) return;
    if (found > 0) continue;
    check_surplus(w, k->field, k->at);
    if (const EntrySpec* other = find_any_entry(k->field)) {
      warn_misplaced(w, *k, *other, "an entry of the line description");
    } else {
      check_near_keyword(w, k->field, k->at, texts, Section::kService, true);
    }
  }
  if (w.recognised == 0) {
    warn(w, *start, "sets-nothing",
         "the service description sets nothing after '[generale]': no station, no signal, "
         "speed 0 everywhere");
  } else if (!facts.speed.seen) {
    warn(w, *start, "no-speed-limit",
         "the service description sets no speed limit ('velocita'): speed 0 everywhere");
  }
}

// The line (from 1) of byte `i`, counting line ends as the field stream does.
int32_t line_at(std::string_view bytes, size_t i) {
  int32_t line = 1;
  for (size_t k = 0; k < i; ++k) {
    if (bytes[k] == '\n' || (bytes[k] == '\r' && (k + 1 >= bytes.size() || bytes[k + 1] != '\n'))) {
      ++line;
    }
  }
  return line;
}

// A multi-byte UTF-8 sequence starting at `i`: its length, or 0.
size_t utf8_sequence(std::string_view s, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  const size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                        : lead >= 0xE0 && lead <= 0xEF ? 3
                        : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                       : 0;
  if (length == 0 || i + length > s.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  }
  return length;
}

// Text in UTF-16: a byte-order mark, or in the first 200 bytes nearly every
// pair of bytes a character of 0 to 255 (one byte 0, the other not), the 0
// always on the same side.
bool looks_utf16(std::string_view bytes) {
  if (bytes.rfind("\xFF\xFE", 0) == 0 || bytes.rfind("\xFE\xFF", 0) == 0) return true;
  const std::string_view head = bytes.substr(0, 200);
  size_t pairs = 0, low_first = 0, high_first = 0;
  for (size_t i = 0; i + 1 < head.size(); i += 2, ++pairs) {
    low_first += head[i] != '\0' && head[i + 1] == '\0';
    high_first += head[i] == '\0' && head[i + 1] != '\0';
  }
  return pairs >= 4 && std::max(low_first, high_first) * 10 >= pairs * 9;
}

// The bytes no text holds: NUL and the control characters other than tab,
// line ends and form feed.
size_t control_bytes(std::string_view bytes, size_t& first) {
  size_t count = 0;
  for (size_t i = bytes.size(); i-- > 0;) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') {
      ++count;
      first = i;
    }
  }
  return count;
}

// Sources are read as Windows-1252; a file saved as UTF-16 or UTF-8 shows
// other characters than the author wrote. UTF-16 is an error: nothing in it
// is read.
std::optional<Diagnostic> encoding_warning(std::string_view file, std::string_view bytes) {
  if (looks_utf16(bytes)) {
    Diagnostic d{Severity::kError,
                 Location{std::string(file), 1, 0, 0},
                 "encoding",
                 "this file is saved as UTF-16, but sources are read as Windows-1252, one "
                 "byte a character: no keyword is recognised and none of its entries is "
                 "read; save it as Windows-1252",
                 {}};
    d.encoding = Encoding::kUtf16;
    return d;
  }
  size_t first = 0;
  if (const size_t controls = control_bytes(bytes, first); controls > 0) {
    return Diagnostic{Severity::kWarning,
                      Location{std::string(file), line_at(bytes, first), 0, 0},
                      "encoding",
                      "this file holds " + std::to_string(controls) +
                          " bytes that are no characters (NUL or control characters), the "
                          "first on this line: it is not text as written by an editor; save "
                          "the source as text in Windows-1252",
                      {}};
  }
  // Plain ASCII is the same in every one of them: look only at the other bytes.
  size_t i = 0, length = 0;
  for (; i < bytes.size(); ++i) {
    if (static_cast<unsigned char>(bytes[i]) >= 0x80 && (length = utf8_sequence(bytes, i)) > 0) {
      break;
    }
  }
  if (i == bytes.size()) return std::nullopt;
  const size_t line_end = bytes.find_last_of("\r\n", i);
  const size_t line_start = line_end == std::string_view::npos ? 0 : line_end + 1;
  const int32_t line = line_at(bytes, i);
  size_t start = i, end = i + length;
  while (start > line_start &&
         std::string_view(" ,\t").find(bytes[start - 1]) == std::string_view::npos) {
    --start;
  }
  while (end < bytes.size() &&
         std::string_view(" ,\t\r\n").find(bytes[end]) == std::string_view::npos) {
    ++end;
  }
  const std::string_view word = bytes.substr(start, end - start);
  const auto column = static_cast<int32_t>(start - line_start + 1);
  Diagnostic d{
      Severity::kWarning,
      Location{std::string(file), line, column, column + static_cast<int32_t>(word.size())},
      "encoding",
      "this file is saved as UTF-8, but sources are read as Windows-1252: '" + std::string(word) +
          "' will show as " + quote(word) + "; save it as Windows-1252",
      {}};
  d.encoding = Encoding::kUtf8;
  return d;
}

// The one walk of both sources: the warnings, and the entry map when asked for.
std::vector<Diagnostic> walk_sources(const LintInput& input, EntryMap* map) {
  Findings found;
  LineFacts facts;
  // A file in UTF-16 holds no field worth a word more.
  const auto readable = [&found](std::string_view file, const std::string& bytes) {
    std::optional<Diagnostic> d = encoding_warning(file, bytes);
    if (d) found.kept.push_back(*d);
    return !d || d->encoding != Encoding::kUtf16;
  };
  if (input.line != nullptr && readable(input.line_file, *input.line)) {
    Walk w(input.line_file, *input.line, found, Source::kLineDescription, map);
    lint_line(w, facts, input.geometry);
  }
  if (input.service != nullptr && readable(input.service_file, *input.service)) {
    Walk w(input.service_file, *input.service, found, Source::kServiceDescription, map);
    lint_service(w, facts, *input.service);
  }
  // The last kept warning of a kind says how many more there were.
  std::map<std::string, size_t> last;
  for (size_t k = 0; k < found.kept.size(); ++k) {
    last[warning_kind(found.kept[k].rule, found.kept[k].message)] = k;
  }
  for (const auto& [kind, k] : last) {
    found.kept[k].more_like_this = std::max<int64_t>(0, found.counts[kind] - kWarningsKept);
  }
  return std::move(found.kept);
}

}  // namespace

std::vector<Diagnostic> lint_sources(const LintInput& input) {
  return walk_sources(input, nullptr);
}

EntryMap map_entries(const LintInput& input, std::vector<Diagnostic>* warnings) {
  EntryMap map;
  std::vector<Diagnostic> found = walk_sources(input, &map);
  if (warnings != nullptr) *warnings = std::move(found);
  return map;
}

}  // namespace brevanto

/*
 * Renders a list of diagnostics in two JSON shapes: a flat list that mirrors each Diagnostic's
 * fields, and a SARIF 2.1.0 log. Both build nlohmann ordered_json values, so keys appear in the
 * order they are inserted, and both pass the finished document through dump. The SARIF path
 * collects one rule entry per distinct rule id, in order of first appearance, and gives each
 * result the index of its rule. Locations and suggested replacements name their file by a URI that
 * uri makes from the diagnostic's path.
 */
#include "authoring/render_json.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "authoring/explain.h"

namespace brevanto {
namespace {

using nlohmann::ordered_json;

// Gives the four location fields of the flat form; render_json merges them into each item with
// update, so they follow "severity" in key order.
ordered_json place(const Location& at) {
  return ordered_json{
      {"file", at.file}, {"line", at.line}, {"column", at.column}, {"end_column", at.end_column}};
}

// Texts are UTF-8 already; a stray byte is replaced rather than failing.
std::string dump(const ordered_json& j) {
  // Indents by two spaces, writes non-ASCII characters unescaped (ensure_ascii is false) and ends
  // the document with a newline.
  return j.dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

// A Windows path on a drive ("C:\a\b.txt"), which a file URI names as
// "file:///C:/a/b.txt".
bool on_drive(const std::string& path) {
#ifdef _WIN32
  // Needs three bytes, a letter, a colon and a separator of either kind, so "C:" alone or "C:file"
  // is no drive path.
  return path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
         (path[2] == '\\' || path[2] == '/');
#else
  (void)path;
  // Elsewhere no path counts as a drive path, so only a leading "/" makes a file URI.
  return false;
#endif
}

// A URI for a path: relative paths stay relative references, absolute ones
// become file URIs; unreserved bytes and "/" are kept, every other byte
// percent-encoded. On Windows "\\" separates as "/" does.
std::string uri(std::string path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const bool drive = on_drive(path);
#ifdef _WIN32
  std::replace(path.begin(), path.end(), '\\', '/');
#endif
  std::string out = drive                     ? "file:///" + path.substr(0, 2)
                    : path.rfind('/', 0) == 0 ? "file://"
                                              : "";
  // The drive letter and colon are already in the prefix; erasing them keeps the colon from being
  // percent-encoded.
  if (drive) path.erase(0, 2);
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      out += static_cast<char>(c);
    } else {
      // Each byte becomes two upper-case hex digits, high nibble first, so a space (0x20) gives
      // "%20"; each byte of a multi-byte UTF-8 character is encoded on its own.
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

ordered_json physical(const Location& at) {
  ordered_json location{{"artifactLocation", {{"uri", uri(at.file)}}}};
  // A region is written only for a known line, and its columns only for a known column.
  if (at.line > 0) {
    ordered_json region{{"startLine", at.line}};
    if (at.column > 0) {
      region["startColumn"] = at.column;
      // Keeps the region at least one column wide: column 5 with end_column 0 or 5 gives endColumn
      // 6.
      region["endColumn"] = std::max(at.end_column, at.column + 1);
    }
    location["region"] = region;
  }
  return location;
}

std::string_view level(Severity severity) {
  // Any severity other than error or warning is reported at SARIF level "note".
  return severity == Severity::kError     ? "error"
         : severity == Severity::kWarning ? "warning"
                                          : "note";
}

ordered_json rule_of(const std::string& id) {
  ordered_json rule{{"id", id}};
  // Descriptions come from the explanation catalogue; an id it does not know yields a rule that
  // carries the id alone.
  if (const Explanation* e = find_explanation(id)) {
    rule["shortDescription"] = {{"text", std::string(e->title)}};
    rule["fullDescription"] = {{"text", std::string(e->meaning)}};
    rule["help"] = {{"text", std::string(e->fix)}};
  }
  return rule;
}

// A fix as a replacement of the region it covers.
ordered_json fix_of(const Fix& fix) {
  // The range's fields go in as they are, with none left out when zero, unlike in physical.
  const ordered_json region{{"startLine", fix.range.line},
                            {"startColumn", fix.range.column},
                            {"endColumn", fix.range.end_column}};
  const ordered_json replacement{{"deletedRegion", region},
                                 {"insertedContent", {{"text", fix.new_text}}}};
  const ordered_json change{{"artifactLocation", {{"uri", uri(fix.range.file)}}},
                            {"replacements", ordered_json::array({replacement})}};
  return {{"description", {{"text", fix.title}}},
          {"artifactChanges", ordered_json::array({change})}};
}

ordered_json result(const Diagnostic& d, size_t rule_index) {
  ordered_json r{
      {"ruleId", d.rule},
      {"ruleIndex", rule_index},
      {"level", level(d.severity)},
      {"message", {{"text", d.message}}},
      {"locations", ordered_json::array({{{"physicalLocation", physical(d.location)}}})}};
  // The count of left-out diagnostics of the same kind goes into a property bag, and only when it
  // is nonzero.
  if (d.more_like_this > 0) r["properties"] = {{"moreLikeThis", d.more_like_this}};
  if (!d.notes.empty()) {
    ordered_json related = ordered_json::array();
    // Related locations are numbered by their position in the note list, starting at 0.
    for (size_t k = 0; k < d.notes.size(); ++k) {
      related.push_back({{"id", k},
                         {"physicalLocation", physical(d.notes[k].location)},
                         {"message", {{"text", d.notes[k].message}}}});
    }
    r["relatedLocations"] = related;
  }
  if (!d.fixes.empty()) {
    ordered_json fixes = ordered_json::array();
    for (const Fix& fix : d.fixes) fixes.push_back(fix_of(fix));
    r["fixes"] = fixes;
  }
  return r;
}

}  // namespace

std::string render_json(const std::vector<Diagnostic>& diagnostics) {
  ordered_json list = ordered_json::array();
  for (const Diagnostic& d : diagnostics) {
    // Keys go in fixed order: severity, the four location fields, rule, message, notes and
    // more_like_this; notes and more_like_this are written even when they are empty or zero.
    ordered_json item{{"severity", severity_name(d.severity)}};
    item.update(place(d.location));
    item["rule"] = d.rule;
    item["message"] = d.message;
    item["notes"] = ordered_json::array();
    for (const Note& note : d.notes) {
      ordered_json n = place(note.location);
      n["message"] = note.message;
      item["notes"].push_back(n);
    }
    item["more_like_this"] = d.more_like_this;
    list.push_back(item);
  }
  return dump(ordered_json{{"diagnostics", list}});
}

std::string render_sarif(const std::vector<Diagnostic>& diagnostics) {
  std::vector<std::string> rule_ids;
  ordered_json rules = ordered_json::array();
  ordered_json results = ordered_json::array();
  for (const Diagnostic& d : diagnostics) {
    // The linear search keeps rules in order of first appearance: rule ids A, B, A give rule
    // indices 0, 1, 0 and a rules array of two entries.
    auto found = std::find(rule_ids.begin(), rule_ids.end(), d.rule);
    if (found == rule_ids.end()) {
      rule_ids.push_back(d.rule);
      rules.push_back(rule_of(d.rule));
      // Points at the id just added, whose index matches the rule just pushed onto rules.
      found = rule_ids.end() - 1;
    }
    results.push_back(result(d, static_cast<size_t>(found - rule_ids.begin())));
  }
  ordered_json driver{{"name", "scenario-tool"}, {"rules", rules}};
  ordered_json run{{"tool", {{"driver", driver}}}, {"results", results}};
  return dump(ordered_json{{"$schema", "https://json.schemastore.org/sarif-2.1.0.json"},
                           {"version", "2.1.0"},
                           {"runs", ordered_json::array({run})}});
}

}  // namespace brevanto

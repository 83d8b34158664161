// `explain`: what an entry and each of its values mean, or what a build error
// code or a kind of warning means, with an example and the fix; without an
// argument, the list of them all.
#include "authoring/catalogue.h"
#include "authoring/entry_notes.h"
#include "authoring/explain.h"
#include "sources/embedded_scenario.h"
#include "startup/startup.h"
#include "tool/commands.h"
#include "tool/options.h"

namespace brevanto {
namespace {

void list_all(std::ostream& out) {
  out << "entries ('scenario-tool explain KEYWORD'):\n";
  for (const EntrySpec& entry : entry_catalogue()) {
    out << "  " << entry.keyword << ": " << entry.meaning << '\n';
  }
  out << "build error codes ('scenario-tool explain CODE'):\n";
  for (const Explanation& e : explanations()) {
    if (e.rule.starts_with("code-") || e.rule.starts_with("error-")) {
      out << "  " << e.rule << ": " << e.title << '\n';
    }
  }
  out << "warnings ('scenario-tool explain RULE'):\n";
  for (const Explanation& e : explanations()) {
    if (!e.rule.starts_with("code-") && !e.rule.starts_with("error-")) {
      out << "  " << e.rule << ": " << e.title << '\n';
    }
  }
}

}  // namespace

std::string explain_entry(const EntrySpec& entry) {
  const std::string_view source =
      entry.source == Source::kLineDescription ? embedded::linea : embedded::treno;
  return entry_explain_text(entry, source);
}

int explain_command(const std::vector<std::string>& args, std::ostream& out, std::ostream&) {
  const Options options = parse_options(args, {}, {});
  if (options.positional.size() > 1) throw UsageError{"explain takes one keyword, code or rule"};
  if (options.positional.empty()) {
    list_all(out);
    return kExitOk;
  }
  const std::string& asked = options.positional[0];
  if (const Explanation* e = find_explanation(asked)) {
    out << explain_text(*e);
    return kExitOk;
  }
  if (const EntrySpec* entry = find_any_entry(asked)) {
    out << explain_entry(*entry);
    return kExitOk;
  }
  throw UsageError{"no entry, build error code or warning '" + asked +
                   "' ('scenario-tool explain' lists them)"};
}

}  // namespace brevanto

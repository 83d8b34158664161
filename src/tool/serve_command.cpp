// `serve`: the preview page of one scenario's text sources.
#ifdef _WIN32
#include "tool/commands.h"
#include "tool/options.h"

namespace brevanto {

// The preview watches the folder and serves the page the Linux way only.
int serve_command(const std::vector<std::string>&, std::ostream&, std::ostream&) {
  // On Windows, serve always ends as a usage error.
  throw UsageError{"serve is not available on Windows"};
}

}  // namespace brevanto
#else
#include <charconv>

#include "authoring/catalogue.h"
#include "authoring/render_text.h"
#include "authoring/report.h"
#include "preview/server.h"
#include "startup/startup.h"
#include "tool/commands.h"
#include "tool/options.h"
#include "tool/scenario_options.h"

namespace brevanto {
namespace {

int port_of(const Options& options) {
  // The port defaults to 8470. from_chars must consume the whole text, so "80x" and "+80" are
  // refused, and "-1" parses but fails the range test.
  const std::string text = options.value("--port").value_or("8470");
  int port = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  if (error != std::errc{} || end != text.data() + text.size() || port < 0 || port > 65535) {
    throw UsageError{"--port wants a port number from 0 to 65535, not '" + text + "'"};
  }
  return port;
}

// The diagnostics `check` gives, each with the whole text it prints (the
// source line and its marks, the notes), and where on the line it points.
std::vector<PreviewDiagnostic> diagnostics_of(const Build& b, const PreviewSources& texts) {
  // Only sources whose text is present are passed to the checker; an absent one is left out.
  SourceTexts sources;
  const std::pair<Source, const std::optional<std::string>*> files[] = {
      {Source::kLineDescription, &texts.line_description},
      {Source::kServiceDescription, &texts.service_description}};
  for (const auto& [source, bytes] : files) {
    // Each text is paired with its file name so that diagnostic locations can be matched back to a
    // Source.
    if (*bytes) sources.push_back(SourceText{file_of(source, b.paths), **bytes});
  }
  std::vector<PreviewDiagnostic> list;
  for (const Diagnostic& d : check_diagnostics(b, sources)) {
    // Notes are not listed on the page.
    if (d.severity == Severity::kNote) continue;
    PreviewDiagnostic item{std::string(severity_name(d.severity)),
                           Source::kNone,
                           d.location.file,
                           d.location.line,
                           d.message,
                           render_text(d, sources),
                           std::nullopt};
    // A diagnostic whose file matches neither source keeps Source::kNone.
    for (const auto& [source, bytes] : files) {
      if (d.location.file == file_of(source, b.paths)) item.source = source;
    }
    // Only errors carry a metre, and only when the build was rejected with a code that has a
    // position; every such error then gets the same status position.
    if (d.severity == Severity::kError && b.status.code != kNoRejection &&
        has_position(b.status.code)) {
      item.metre = b.status.position;
    }
    list.push_back(std::move(item));
  }
  return list;
}

}  // namespace

int serve_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const Options options =
      parse_options(args, {"--dir", "--name", "--code", "--port", "--bind"}, {"--poll"});
  if (!options.positional.empty()) throw UsageError{"unexpected '" + options.positional[0] + "'"};
  // The scenario is checked before the bind address and port, so a bad NAME or CODE is reported
  // first.
  const ScenarioOptions scenario = scenario_options(options);
  const std::string bind = options.value("--bind").value_or(std::string(kLoopback));
  // Only the loopback address or "localhost" is accepted.
  if (bind != kLoopback && bind != "localhost") {
    throw UsageError{"serve listens on " + std::string(kLoopback) +
                     " only, so that no other machine can reach the page; not on '" + bind + "'"};
  }
  PreviewOptions preview;
  preview.folder = scenario.folder;
  preview.identity = scenario.windows_1252;
  preview.paths = scenario.paths;
  preview.port = port_of(options);
  preview.polling = options.has("--poll");
  // The callback looks the word up across all sections; an unknown word gives no explanation.
  preview.explain = [](std::string_view asked) -> std::optional<std::string> {
    const EntrySpec* entry = find_any_entry(asked);
    if (entry == nullptr) return std::nullopt;
    return explain_entry(*entry);
  };
  // diagnostics_of is handed over as a function for run_preview to call.
  return run_preview(preview, diagnostics_of, out, err);
}

}  // namespace brevanto
#endif

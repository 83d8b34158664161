// `serve`: the preview page of one scenario's text sources.
#include <charconv>

#include "preview/server.h"
#include "startup/startup.h"
#include "tool/commands.h"
#include "tool/diagnostics.h"
#include "tool/options.h"
#include "tool/scenario_options.h"

namespace brevanto {
namespace {

int port_of(const Options& options) {
  const std::string text = options.value("--port").value_or("8470");
  int port = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  if (error != std::errc{} || end != text.data() + text.size() || port < 0 || port > 65535) {
    throw UsageError{"--port wants a port number from 0 to 65535, not '" + text + "'"};
  }
  return port;
}

// The page's list is the command line's diagnostics, split into their parts:
// "FILE:LINE: error: MESSAGE".
PreviewDiagnostic split(const std::string& text, const std::string& severity, Source source,
                        int32_t line) {
  PreviewDiagnostic d{severity, source, "", line, text, text, {}};
  const std::string mark = ": " + severity + ": ";
  const size_t at = text.find(mark);
  if (at == std::string::npos) return d;
  d.message = text.substr(at + mark.size());
  const std::string place = text.substr(0, at);
  const size_t colon = place.find_last_of(':');
  d.file = source != Source::kTrack && line > 0 && colon != std::string::npos
               ? place.substr(0, colon)
               : place;
  return d;
}

std::vector<PreviewDiagnostic> diagnostics_of(const Build& b) {
  std::vector<PreviewDiagnostic> list;
  for (const Diagnostic& w : b.warnings) {
    list.push_back(split(format_warning(w, b.paths), "warning", w.source, w.line));
  }
  if (b.status.code != 0) {
    PreviewDiagnostic d =
        split(format_rejection(b.status, b.paths), "error", b.status.source, b.status.line);
    if (has_position(b.status.code)) d.metre = b.status.position;
    list.push_back(std::move(d));
  }
  return list;
}

}  // namespace

int serve_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const Options options =
      parse_options(args, {"--dir", "--name", "--code", "--port", "--bind"}, {"--poll"});
  if (!options.positional.empty()) throw UsageError{"unexpected '" + options.positional[0] + "'"};
  const ScenarioOptions scenario = scenario_options(options);
  const std::string bind = options.value("--bind").value_or(std::string(kLoopback));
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
  return run_preview(preview, diagnostics_of, out, err);
}

}  // namespace brevanto

// Every input the fuzzers keep (seeds and past findings, odd bytes and all)
// goes through the whole of the diagnostics: the build, the warnings' walk,
// and the text, JSON and SARIF renderings, under the sanitizers of `make test`.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "authoring/render_json.h"
#include "authoring/render_text.h"
#include "authoring/report.h"
#include "finish/build.h"
#include "platform/memory_file_system.h"
#include "sources/embedded_scenario.h"
#include "support/support.h"

namespace brevanto {
namespace {

// The diagnostics of one build of these sources, in every rendering.
void diagnose(const std::string& line, const std::string& service) {
  // The same identity and in-memory layout as the other authoring tests, so each input is read as
  // P/P1.
  Build b;
  b.identity = {"P", "P1"};
  b.paths = scenario_paths("s", b.identity);
  MemoryFileSystem fs;
  fs.files()[b.paths.line_description] = line;
  fs.files()[b.paths.service_description] = service;
  // The renderers quote source lines from these shown paths and bytes.
  const SourceTexts sources{{shown_path(b.paths.line_description), line},
                            {shown_path(b.paths.service_description), service}};
  std::ostringstream out, err;
  Console console{out, err};
  std::vector<Diagnostic> diagnostics;
  // A build may end by throwing ProgramEnd. The diagnostics gathered so far are still taken, and
  // an integrity diagnostic is added from the message's last four characters, such as "1250" from
  // " Errore n. 1250".
  try {
    memorizza_percorso(b, fs, console, 1);
    diagnostics = check_diagnostics(b, sources);
  } catch (const ProgramEnd& end) {
    diagnostics = check_diagnostics(b, sources);
    diagnostics.push_back(integrity_diagnostic(b, end.message.substr(end.message.size() - 4)));
  }
  // Every diagnostic must render as non-empty text, and JSON and SARIF must each parse as valid
  // JSON.
  for (const Diagnostic& d : diagnostics) EXPECT_FALSE(render_text(d, sources).empty());
  EXPECT_TRUE(nlohmann::json::accept(render_json(diagnostics)));
  EXPECT_TRUE(nlohmann::json::accept(render_sarif(diagnostics)));
}

TEST(OddInputsTest, EveryKeptFuzzInputIsDiagnosedWithoutFault) {
  const std::filesystem::path fuzz = BREVANTO_FIXTURES "/../../fuzz";
  std::string embedded_line, embedded_service;
  // The embedded texts have LF line ends and get CRLF here, like the sound scenarios. They stand
  // as the fixed other source when only one side is fuzzed.
  for (const std::string_view text : {embedded::linea, embedded::treno}) {
    std::string& bytes = text == embedded::linea ? embedded_line : embedded_service;
    for (char c : text) bytes += c == '\n' ? std::string("\r\n") : std::string(1, c);
  }
  int inputs = 0;
  for (const char* kind : {"seeds", "regressions"}) {
    for (const char* target : {"line", "service", "both"}) {
      const std::filesystem::path folder = fuzz / kind / target;
      // A kind or target folder that does not exist is skipped.
      if (!std::filesystem::exists(folder)) continue;
      for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const std::string bytes = read_file(entry.path());
        SCOPED_TRACE(entry.path().string());
        const std::string_view t(target);
        if (t == "line") diagnose(bytes, embedded_service);
        if (t == "service") diagnose(embedded_line, bytes);
        if (t == "both") {
          // A "both" input holds the line text, a NUL byte, then the service text. With no NUL,
          // the whole file is the line and the service is empty.
          const size_t nul = bytes.find('\0');
          diagnose(bytes.substr(0, nul), nul == std::string::npos ? "" : bytes.substr(nul + 1));
        }
        ++inputs;
      }
    }
  }
  // More than 20 inputs must have run, so an empty or moved fuzz folder cannot pass unnoticed.
  EXPECT_GT(inputs, 20);
}

}  // namespace
}  // namespace brevanto

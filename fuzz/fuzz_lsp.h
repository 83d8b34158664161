#pragma once
// Runs the language server on a stream of framed messages and checks that
// every answer is one JSON-RPC message; a crash, a sanitizer report or a
// broken invariant is a finding.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

#include "lsp/framing.h"
#include "lsp/server.h"
#include "sources/embedded_scenario.h"

namespace brevanto::fuzz {

// The embedded scenario in /s, as the disk the server reads the other file from.
inline lsp::Disk embedded_disk() {
  static const std::map<std::string, std::string> files = {
      {"/s/Brevanto_linea.txt", std::string(embedded::linea)},
      {"/s/Brevanto_L47100-.txt", std::string(embedded::treno)}};
  return lsp::Disk{[](const std::string& path) -> std::optional<std::string> {
                     auto it = files.find(path);
                     if (it == files.end()) return std::nullopt;
                     return it->second;
                   },
                   [](const std::string& folder) {
                     std::vector<std::string> names;
                     if (folder == "/s") names = {"Brevanto_L47100-.txt", "Brevanto_linea.txt"};
                     return names;
                   }};
}

inline void require_message(const lsp::Json& message) {
  const std::string text = message.dump(-1, ' ', false, lsp::Json::error_handler_t::replace);
  if (!lsp::Json::accept(text) || message.value("jsonrpc", "") != "2.0") {
    std::fprintf(stderr, "invariant broken: not a JSON-RPC message: %s\n", text.c_str());
    std::abort();
  }
}

// Every message is answered, then the changed pairs are built, as if the
// input paused after each message.
inline void run_lsp_input(std::string_view input) {
  std::istringstream in{std::string(input)};
  lsp::Server server(embedded_disk());
  while (std::optional<lsp::Frame> frame = lsp::read_frame(in)) {
    const std::vector<lsp::Json> answers =
        frame->error.empty() ? server.handle(frame->body) : server.frame_error(frame->error);
    for (const lsp::Json& m : answers) require_message(m);
    for (const lsp::Json& m : server.flush()) require_message(m);
    if (server.exited()) break;
  }
}

}  // namespace brevanto::fuzz

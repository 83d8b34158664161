// The language server's path from a change to its diagnostics, against a
// plain `check` of the same sources, and its memory over a long session.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <sstream>

#include "finish/build.h"
#include "lsp/server.h"
#include "platform/cp1252.h"
#include "scenarios.h"

namespace brevanto::bench {
namespace {

// A server with both sources of `scenario` open in the editor.
struct Session {
  lsp::Server server{lsp::Disk{[](const std::string&) { return std::nullopt; },
                               [](const std::string&) { return std::vector<std::string>{}; }}};
  std::string service_uri;
  int64_t version = 1;
  int64_t last_line = 0;
};

std::unique_ptr<Session> open_session(Scenario scenario) {
  auto s = std::make_unique<Session>();
  const Sources& src = sources(scenario);
  const std::string folder = "file:///s/" + src.identity.name;
  s->service_uri = folder + "_" + src.identity.code + "-.txt";
  s->server.handle(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})");
  for (const auto& [uri, text] : {std::pair{folder + "_linea.txt", &src.line_description},
                                  std::pair{s->service_uri, &src.service_description}}) {
    lsp::Json open = {
        {"jsonrpc", "2.0"},
        {"method", "textDocument/didOpen"},
        {"params",
         {{"textDocument", {{"uri", uri}, {"version", 1}, {"text", cp1252_to_utf8(*text)}}}}}};
    s->server.handle(open.dump());
  }
  s->server.flush();
  s->last_line = std::count(src.service_description.begin(), src.service_description.end(), '\n');
  return s;
}

// One keystroke at the start of the last line (the closing "[fine]"), typed
// or taken back in turn, and the diagnostics it brings, serialised as sent.
size_t type_and_publish(Session& s) {
  const bool typed = s.version % 2 == 1;
  const lsp::Json at = {{"line", s.last_line}, {"character", 0}};
  const lsp::Json to = {{"line", s.last_line}, {"character", typed ? 0 : 1}};
  const lsp::Json change = {
      {"jsonrpc", "2.0"},
      {"method", "textDocument/didChange"},
      {"params",
       {{"textDocument", {{"uri", s.service_uri}, {"version", ++s.version}}},
        {"contentChanges", lsp::Json::array({{{"range", {{"start", at}, {"end", to}}},
                                              {"text", typed ? "x" : ""}}})}}}};
  s.server.handle(change.dump());
  size_t bytes = 0;
  for (const lsp::Json& m : s.server.flush()) bytes += m.dump().size();
  return bytes;
}

void BM_LspChangeToDiagnostics(benchmark::State& state, Scenario scenario) {
  auto s = open_session(scenario);
  for (auto _ : state) benchmark::DoNotOptimize(type_and_publish(*s));
}

// `scenario-tool check`: the same build in memory, without the language
// server's documents and diagnostics.
void BM_PlainCheck(benchmark::State& state, Scenario scenario) {
  const Sources& src = sources(scenario);
  const SourcePair pair{src.line_description, src.service_description};
  for (auto _ : state) {
    Build b;
    b.identity = src.identity;
    b.paths = scenario_paths("/s", src.identity);
    build_in_memory(b, pair, 1);
    benchmark::DoNotOptimize(b.status.code);
  }
}

size_t heap_in_use() {
  return mallinfo2().uordblks;
}

// The heap after the first change and after 10,000: a long session must not grow.
void BM_LspMemory(benchmark::State& state, Scenario scenario) {
  for (auto _ : state) {
    auto s = open_session(scenario);
    type_and_publish(*s);
    const auto first = static_cast<double>(heap_in_use());
    for (int i = 1; i < 10000; ++i) type_and_publish(*s);
    const auto last = static_cast<double>(heap_in_use());
    state.counters["heap_after_first_KiB"] = first / 1024;
    state.counters["heap_after_10000_KiB"] = last / 1024;
    state.counters["ratio"] = last / first;
  }
}

}  // namespace

BENCHMARK_CAPTURE(BM_LspChangeToDiagnostics, embedded, Scenario::kEmbedded);
BENCHMARK_CAPTURE(BM_PlainCheck, lsp_embedded, Scenario::kEmbedded);
BENCHMARK_CAPTURE(BM_LspChangeToDiagnostics, large, Scenario::kLarge)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainCheck, lsp_large, Scenario::kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LspMemory, after_10000_changes, Scenario::kEmbedded)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace brevanto::bench

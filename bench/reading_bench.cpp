// The reading half of a build: the field stream alone, the line reader with
// the geometry grid, and the service reader.
#include <benchmark/benchmark.h>

#include "line_reader/field_stream.h"
#include "line_reader/line_reader.h"
#include "scenarios.h"
#include "service_reader/service_reader.h"

namespace brevanto::bench {
namespace {

// Every field of both text sources, read as text.
void BM_FieldStream(benchmark::State& state, Scenario scenario) {
  const Sources& s = sources(scenario);
  int64_t fields = 0;
  for (auto _ : state) {
    for (const std::string* text : {&s.line_description, &s.service_description}) {
      FieldStream in(*text);
      while (!in.exhausted()) {
        benchmark::DoNotOptimize(in.text());
        ++fields;
      }
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(s.line_description.size() +
                                                                    s.service_description.size()));
  state.counters["fields"] =
      benchmark::Counter(static_cast<double>(fields), benchmark::Counter::kAvgIterations);
}

// The line description into a fresh build: track array, grid, gradients,
// curves, tunnels and boards. Putting the source back in place is measured
// too: pausing the clock costs more than that on the embedded scenario.
void BM_LineReader(benchmark::State& state, Scenario scenario) {
  auto w = workspace(scenario);
  for (auto _ : state) {
    restore_sources(*w, scenario);
    Build b;
    b.identity = w->b.identity;
    b.paths = w->b.paths;
    b.geometry_flag = 1;
    benchmark::DoNotOptimize(read_line_description(b, w->fs));
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(sources(scenario).line_description.size()));
}

// The service description over a track array the line reader has filled;
// putting the source and the track array back is measured too.
void BM_ServiceReader(benchmark::State& state, Scenario scenario) {
  const Build& line_read = built(scenario, Stage::kLineRead, false);
  auto w = workspace(scenario);
  for (auto _ : state) {
    restore_sources(*w, scenario);
    w->b.track = line_read.track;
    w->b.slots = line_read.slots;
    w->b.reading = line_read.reading;
    w->b.N = line_read.N;
    w->b.T = line_read.T;
    w->b.has_track = true;
    w->b.status = {};
    read_service_description(w->b, w->fs);
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(sources(scenario).service_description.size()));
}

BENCHMARK_CAPTURE(BM_FieldStream, embedded, Scenario::kEmbedded);
BENCHMARK_CAPTURE(BM_FieldStream, large, Scenario::kLarge);
BENCHMARK_CAPTURE(BM_LineReader, embedded, Scenario::kEmbedded);
BENCHMARK_CAPTURE(BM_LineReader, large, Scenario::kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ServiceReader, embedded, Scenario::kEmbedded);
BENCHMARK_CAPTURE(BM_ServiceReader, large, Scenario::kLarge)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brevanto::bench

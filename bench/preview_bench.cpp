// The preview's work for one save, on the server's side: the snapshot (the
// build in memory, the diagnostics, the picture of the whole line and the
// state), and the picture alone.
#include <benchmark/benchmark.h>

#include "plan/plan.h"
#include "preview/snapshot.h"
#include "scenarios.h"

namespace brevanto::bench {
namespace {

void BM_PreviewSnapshot(benchmark::State& state, Scenario scenario) {
  const Sources& s = sources(scenario);
  const ScenarioPaths paths = scenario_paths("/s", s.identity);
  const PreviewSources texts{s.line_description, s.service_description, ""};
  for (auto _ : state) {
    Snapshot snap = make_snapshot(
        1, s.identity, paths, texts,
        [](const Build&, const PreviewSources&) { return std::vector<PreviewDiagnostic>{}; });
    benchmark::DoNotOptimize(snap.whole_svg.data());
  }
}

void BM_PlanSvg(benchmark::State& state, Scenario scenario) {
  const Build& b = built(scenario, Stage::kFinished, true);
  const PlanInput in{
      b.track, b.slots, plan_path(b.grid), {}, plan_curvature(b.grid, b.track.size()), {}};
  for (auto _ : state) benchmark::DoNotOptimize(plan_svg(in).size());
}

}  // namespace

BENCHMARK_CAPTURE(BM_PreviewSnapshot, embedded, Scenario::kEmbedded)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PreviewSnapshot, large, Scenario::kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlanSvg, embedded, Scenario::kEmbedded)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlanSvg, large, Scenario::kLarge)->Unit(benchmark::kMillisecond);

}  // namespace brevanto::bench

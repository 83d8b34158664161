// The finishing half of a build: the placement pass, the encoding of each
// compiled file, the whole build and the whole install in memory, and the
// geometry file written to the disk.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "finish/build.h"
#include "finish/cab_codes.h"
#include "finish/encoders.h"
#include "scenarios.h"
#include "startup/startup.h"

namespace brevanto::bench {
namespace {

// Takes the bytes and keeps only their count.
class CountingOutput : public OutputFile {
 public:
  void write(std::string_view bytes) override { size += bytes.size(); }
  void write_at(uint64_t, std::string_view bytes) override { size += bytes.size(); }
  size_t size = 0;
};

void BM_PlaceCabCodes(benchmark::State& state, Scenario scenario) {
  const Build& both_read = built(scenario, Stage::kBothRead, false);
  Build b = both_read;
  for (auto _ : state) {
    state.PauseTiming();
    b.track = both_read.track;
    state.ResumeTiming();
    place_cab_codes(b);
  }
  state.SetItemsProcessed(state.iterations() * (b.N + 1));
}

using Encoder = void (*)(const Build&, OutputFile&);

void BM_Encode(benchmark::State& state, Encoder encode, Scenario scenario) {
  const Build& b = built(scenario, Stage::kFinished, true);
  size_t bytes = 0;
  for (auto _ : state) {
    CountingOutput out;
    encode(b, out);
    bytes += out.size;
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

// `memorizza_percorso` from the two text sources to the three files, in
// memory, with the making of the workspace.
void BM_WholeBuild(benchmark::State& state, Scenario scenario) {
  std::ostringstream out, err;
  Console console{out, err};
  for (auto _ : state) {
    auto w = workspace(scenario);
    memorizza_percorso(w->b, w->fs, console, 1);
  }
}

// The installer's whole run in memory: five texts written, the build, the
// sources deleted.
void BM_Installer(benchmark::State& state) {
  std::ostringstream out, err;
  Console console{out, err};
  for (auto _ : state) {
    MemoryFileSystem fs;
    benchmark::DoNotOptimize(run_installer(fs, console, "/s"));
  }
}

// The geometry file of the large scenario through the real file system: a
// temporary file written in large pieces and renamed to its name.
void BM_WriteGeometryFile(benchmark::State& state) {
  const Build& b = built(Scenario::kLarge, Stage::kFinished, true);
  char pattern[] = "/tmp/brevanto-bench-XXXXXX";
  const std::string dir = ::mkdtemp(pattern);
  auto fs = make_real_file_system();
  for (auto _ : state) {
    fs->write(dir + "/g.dat", [&](OutputFile& out) { encode_geometry_file(b, out); });
    // A fresh file each time, as in a fresh folder: replacing one costs more,
    // and deleting it drops its pages before they are written back.
    state.PauseTiming();
    fs->remove(dir + "/g.dat");
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(geometry_file_bytes(b).size()));
  std::filesystem::remove_all(dir);
}

BENCHMARK_CAPTURE(BM_PlaceCabCodes, embedded, Scenario::kEmbedded);
BENCHMARK_CAPTURE(BM_PlaceCabCodes, large, Scenario::kLarge);
BENCHMARK_CAPTURE(BM_Encode, track_embedded, encode_track_file, Scenario::kEmbedded);
BENCHMARK_CAPTURE(BM_Encode, track_large, encode_track_file, Scenario::kLarge);
BENCHMARK_CAPTURE(BM_Encode, slot_embedded, encode_slot_file, Scenario::kEmbedded);
BENCHMARK_CAPTURE(BM_Encode, slot_large, encode_slot_file, Scenario::kLarge);
BENCHMARK_CAPTURE(BM_Encode, geometry_embedded, encode_geometry_file, Scenario::kEmbedded);
BENCHMARK_CAPTURE(BM_Encode, geometry_large, encode_geometry_file, Scenario::kLarge)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeBuild, embedded, Scenario::kEmbedded);
BENCHMARK_CAPTURE(BM_WholeBuild, large, Scenario::kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Installer);
BENCHMARK(BM_WriteGeometryFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brevanto::bench

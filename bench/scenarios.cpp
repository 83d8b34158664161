/*
 * Makes the benchmarks' two scenarios and their builds, and keeps them for the whole run.
 * `sources` makes each scenario's texts once. `workspace` puts them on a fresh file system in
 * memory beside an empty build, and `restore_sources` puts them back after the readers delete
 * them. `built` runs the stages once for each scenario, stage and geometry choice, and caches the
 * result.
 */
#include "scenarios.h"

#include <map>
#include <sstream>
#include <tuple>

#include "finish/build.h"
#include "finish/cab_codes.h"
#include "finish/identification.h"
#include "generator/generator.h"
#include "line_reader/line_reader.h"
#include "service_reader/service_reader.h"
#include "sources/text_writer.h"

namespace brevanto::bench {
namespace {

// The embedded texts are written into a file system in memory and read back, so they are the bytes
// the build finds on disk.
Sources embedded_sources() {
  MemoryFileSystem fs;
  Sources s;
  s.identity = embedded_identity();
  const ScenarioPaths paths = scenario_paths("/s", s.identity);
  dati_linea(fs, paths);
  dati_treno(fs, paths);
  s.line_description = fs.read(paths.line_description);
  s.service_description = fs.read(paths.service_description);
  return s;
}

Sources large_sources() {
  GeneratedSources generated = generate_scenario(kLongestGeneratedLine, 1);
  return Sources{ScenarioIdentity{"Grande", "G1"}, std::move(generated.line_description),
                 std::move(generated.service_description)};
}

// The reading routine's stages one by one, as the build runs them.
std::unique_ptr<Build> run_to(Scenario scenario, Stage stage, bool geometry) {
  auto w = workspace(scenario);
  Build& b = w->b;
  b.geometry_flag = geometry ? 1 : 0;
  read_line_description(b, w->fs);
  // `kLineRead` stops after the line description; both later stages also read the service
  // description.
  if (stage != Stage::kLineRead) read_service_description(b, w->fs);
  // Only `kFinished` places cab codes and checks integrity; their console output is thrown away.
  if (stage == Stage::kFinished) {
    std::ostringstream out, err;
    Console console{out, err};
    place_cab_codes(b);
    write_integrity(b, console);
  }
  return std::make_unique<Build>(std::move(b));
}

}  // namespace

// Each made on first use: a run that measures only the embedded scenario
// never generates the large one.
const Sources& sources(Scenario scenario) {
  if (scenario == Scenario::kEmbedded) {
    static const Sources embedded = embedded_sources();
    return embedded;
  }
  static const Sources large = large_sources();
  return large;
}

std::unique_ptr<Workspace> workspace(Scenario scenario) {
  auto w = std::make_unique<Workspace>();
  w->b.identity = sources(scenario).identity;
  w->b.paths = scenario_paths("/s", w->b.identity);
  restore_sources(*w, scenario);
  return w;
}

// Plain assignment, so a file the readers deleted is recreated and one still there is overwritten.
void restore_sources(Workspace& w, Scenario scenario) {
  w.fs.files()[w.b.paths.line_description] = sources(scenario).line_description;
  w.fs.files()[w.b.paths.service_description] = sources(scenario).service_description;
}

const Build& built(Scenario scenario, Stage stage, bool geometry) {
  static std::map<std::tuple<Scenario, Stage, bool>, std::unique_ptr<Build>> cache;
  // `operator[]` makes an empty slot on first use. The map owns each build for the whole run, so
  // the reference returned stays valid.
  auto& slot = cache[{scenario, stage, geometry}];
  if (!slot) slot = run_to(scenario, stage, geometry);
  return *slot;
}

}  // namespace brevanto::bench

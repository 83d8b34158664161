// The generated scenario builds with no rejection and every object it lists
// lands in a cell of its own.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "finish/build.h"
#include "generator/generator.h"
#include "platform/memory_file_system.h"

namespace brevanto {
namespace {

// Lines of a text source that begin with a keyword.
int64_t entries(const std::string& text, const std::string& keyword) {
  int64_t count = 0;
  for (size_t at = 0; (at = text.find("\r\n" + keyword, at)) != std::string::npos; ++at) ++count;
  return count;
}

struct InMemoryBuild {
  Build b;
  MemoryFileSystem fs;
};

std::unique_ptr<InMemoryBuild> build_generated(const GeneratedSources& sources) {
  auto run = std::make_unique<InMemoryBuild>();
  run->b.identity = {"Grande", "G1"};
  run->b.paths = scenario_paths("/s", run->b.identity);
  run->fs.files()[run->b.paths.line_description] = sources.line_description;
  run->fs.files()[run->b.paths.service_description] = sources.service_description;
  std::ostringstream out, err;
  Console console{out, err};
  memorizza_percorso(run->b, run->fs, console, 1);
  return run;
}

std::map<int, int64_t> object_counts(const std::vector<TrackCell>& track) {
  std::map<int, int64_t> counts;
  for (const TrackCell& cell : track) ++counts[cell.oggetto];
  return counts;
}

void expect_accepted(int32_t length, uint64_t seed) {
  SCOPED_TRACE("length " + std::to_string(length) + ", seed " + std::to_string(seed));
  const GeneratedSources sources = generate_scenario(length, seed);
  const auto run = build_generated(sources);
  const Build& b = run->b;
  ASSERT_EQ(b.status.code, 0) << "line " << b.status.line << ", position " << b.status.position;
  for (const Warning& warning : b.warnings)
    ADD_FAILURE() << warning.place.line << ": " << warning.message;

  // Only the three compiled files are left, of the sizes the track implies.
  const int64_t T = length + 7000;
  const int64_t N = (T + 25) / 50;  // rnd(T / 50): T is never an odd multiple of 25 here
  auto& files = run->fs.files();
  EXPECT_EQ(files.size(), 3u);
  EXPECT_EQ(files[b.paths.track_file].size(), static_cast<size_t>(15 * (N + 1)));
  EXPECT_EQ(files[b.paths.geometry_file].size(), static_cast<size_t>(20 * T - 36));

  // No object was refused or overwritten: each listed one is in the track.
  const std::string& line = sources.line_description;
  const std::string& service = sources.service_description;
  std::map<int, int64_t> counts = object_counts(b.track);
  EXPECT_EQ(counts[kSignal], entries(service, "segnale"));
  EXPECT_EQ(counts[kSlowdownStart], entries(service, "rallentamento"));
  EXPECT_EQ(counts[kSlowdownEnd], counts[kSlowdownStart]);
  EXPECT_EQ(counts[kSlowdownWarning], counts[kSlowdownStart]);
  EXPECT_EQ(counts[kSpeedBoard], entries(line, "indicatori_vmax"));
  EXPECT_EQ(counts[kIndicationBoard], entries(line, "cartello_indicatore"));
  EXPECT_GT(counts[kCodePoint], counts[kSignal]) << "the placement pass laid its code points";

  // Stations and boards share the slots 1 to 80 and leave two free between them.
  const int64_t stations = entries(service, "stazione");
  const int64_t boards = counts[kIndicationBoard];
  EXPECT_EQ(b.slots[static_cast<size_t>(stations)].testo, "Stazione " + std::to_string(stations));
  EXPECT_FALSE(b.slots[static_cast<size_t>(81 - boards)].testo.empty());
  EXPECT_LE(stations + boards, 78);
}

TEST(GeneratorTest, ScenariosOfEverySizeBuildWithoutRejection) {
  for (uint64_t seed : {1u, 2u, 3u}) expect_accepted(50000, seed);
  expect_accepted(kShortestGeneratedLine, 7);
  expect_accepted(123456, 8);  // not a round length
}

TEST(GeneratorTest, TheLongestLineFillsTheFormat) {
  const GeneratedSources sources = generate_scenario(kLongestGeneratedLine, 1);
  const std::string& service = sources.service_description;
  EXPECT_EQ(entries(service, "stazione") + entries(sources.line_description, "cartello_"), 78);
  EXPECT_EQ(entries(sources.line_description, "montagna"), 80);
  EXPECT_GT(entries(service, "velocita"), 2000);
  EXPECT_GT(entries(service, "segnale"), 1000);
  EXPECT_GT(entries(service, "rallentamento"), 500);
  EXPECT_GT(entries(sources.line_description, "curva"), 1000);
  expect_accepted(kLongestGeneratedLine, 1);
}

TEST(GeneratorTest, TheSeedAloneDecidesTheBytes) {
  const GeneratedSources a = generate_scenario(20000, 5);
  const GeneratedSources b = generate_scenario(20000, 5);
  const GeneratedSources c = generate_scenario(20000, 6);
  EXPECT_EQ(a.line_description, b.line_description);
  EXPECT_EQ(a.service_description, b.service_description);
  EXPECT_NE(a.service_description, c.service_description);
  EXPECT_THROW(generate_scenario(kLongestGeneratedLine + 1, 1), std::invalid_argument);
}

}  // namespace
}  // namespace brevanto

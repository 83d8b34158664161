// The installer's reading of its own executable: the stock installer (headers
// only) and a package of the embedded scenario (headers, trailer, payload,
// checksum and the texts' checks), from memory.
#include <benchmark/benchmark.h>

#include "package/package_reader.h"
#include "sources/text_writer.h"
#include "tests/package/images.h"

namespace brevanto {
namespace {

const std::string& stock_image() {
  static const std::string image = test::elf64(1064, {{1, 0, 1000}}, 1000, {{1, 200, 700}});
  return image;
}

void read_from_memory(benchmark::State& state, const std::string& bytes) {
  const ReadPart read = [&](uint64_t offset, uint64_t length) {
    return offset >= bytes.size() ? std::string() : bytes.substr(offset, length);
  };
  const PackageMark mark = bytes.size() > stock_image().size()
                               ? mark_of_tail(std::string_view(bytes).substr(stock_image().size()))
                               : PackageMark{};
  for (auto _ : state) benchmark::DoNotOptimize(read_package(bytes.size(), read, mark));
}

void BM_ReadStockInstaller(benchmark::State& state) {
  read_from_memory(state, stock_image());
}

void BM_ReadPackageOfTheEmbeddedScenario(benchmark::State& state) {
  read_from_memory(state, stock_image() + encode_package_tail(embedded_texts()));
}

BENCHMARK(BM_ReadStockInstaller);
BENCHMARK(BM_ReadPackageOfTheEmbeddedScenario);

}  // namespace
}  // namespace brevanto

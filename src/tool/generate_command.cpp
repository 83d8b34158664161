/*
 * Writes the two text sources of a generated scenario. It reads NAME, CODE and DIR through
 * scenario_options and parses --length and --seed as whole numbers. It then checks the length
 * against the generator's limits and hands length and seed, generate_scenario's only inputs, to it
 * before writing the result.
 */
#include <charconv>
#include <ostream>

#include "generator/generator.h"
#include "model/build.h"
#include "platform/file_system.h"
#include "startup/startup.h"
#include "tool/commands.h"
#include "tool/options.h"
#include "tool/scenario_options.h"
#include "tool/source_writing.h"

namespace brevanto {
namespace {

// An absent option gives the fallback; otherwise the whole text must parse, so "12abc", an empty
// value, a leading "+" or a value out of range for Number are all UsageErrors.
template <typename Number>
Number number_option(const Options& options, const std::string& option, Number fallback) {
  const std::optional<std::string> text = options.value(option);
  if (!text) return fallback;
  Number value{};
  const char* end = text->data() + text->size();
  const auto [stop, error] = std::from_chars(text->data(), end, value);
  if (error != std::errc{} || stop != end) {
    throw UsageError{option + " needs a whole number, not '" + *text + "'"};
  }
  return value;
}

}  // namespace

int generate_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const Options options =
      parse_options(args, {"--dir", "--name", "--code", "--length", "--seed"}, {});
  if (!options.positional.empty()) throw UsageError{"unexpected '" + options.positional[0] + "'"};
  const ScenarioOptions scenario = scenario_options(options);
  const int32_t length = number_option<int32_t>(options, "--length", kLongestGeneratedLine);
  const uint64_t seed = number_option<uint64_t>(options, "--seed", 1);
  // Checked only after parsing, so an unparsable length is reported as such rather than as out of
  // range.
  if (length < kShortestGeneratedLine || length > kLongestGeneratedLine) {
    throw UsageError{"--length must lie between " + std::to_string(kShortestGeneratedLine) +
                     " and " + std::to_string(kLongestGeneratedLine)};
  }

  const GeneratedSources sources = generate_scenario(length, seed);
  return write_text_sources(scenario.paths, sources.line_description, sources.service_description,
                            /*keep_existing=*/false, out, err);
}

}  // namespace brevanto

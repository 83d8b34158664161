#include "package/identity_rules.h"

#include <algorithm>
#include <set>
#include <string_view>

namespace brevanto {
namespace {

// A file name's limit on the file systems a scenario goes to, less room for
// the temporary name a file is written under before it is renamed.
constexpr size_t kMaxFileName = 255 - 40;

std::optional<std::string> part_rule_broken(const std::string& part, const char* what) {
  const std::string named = std::string("the scenario ") + what + " '" + part + "'";
  if (part.empty()) return std::string("the scenario ") + what + " is empty";
  if (part == "." || part == "..") return named + " is not a file name";
  for (const char c : part) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return named + " holds a control character";
    if (std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) {
      return named + " holds '" + std::string(1, c) + "', which a file name may not hold";
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> identity_rule_broken(const ScenarioIdentity& id) {
  if (auto broken = part_rule_broken(id.name, "name")) return broken;
  if (auto broken = part_rule_broken(id.code, "code")) return broken;
  const ScenarioPaths paths = scenario_paths("", id);
  const std::string* names[] = {
      &paths.line_description, &paths.service_description, &paths.geometry_file,  &paths.slot_file,
      &paths.track_file,       &paths.train_card,          &paths.slowdown_order, &paths.notes};
  // Windows sees names that differ only in letter case as one.
  std::set<std::string> distinct;
  for (const std::string* name : names) {
    std::string folded = *name;
    std::transform(folded.begin(), folded.end(), folded.begin(), [](char c) {
      return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    if (!distinct.insert(folded).second) {
      return "the scenario code '" + id.code + "' gives two files the same name";
    }
    if (name->size() > kMaxFileName) return "the scenario name and code are too long";
  }
  return std::nullopt;
}

}  // namespace brevanto

#pragma once
// What each diagnostic means, in the author's terms: for every build error
// code, the integrity messages and every kind of warning, its stable rule
// id, a title, what happened, a short example and the fix.
#include <span>
#include <string>
#include <string_view>

namespace brevanto {

struct Explanation {
  std::string_view rule;  // "code-16", "error-1250", "near-keyword"
  std::string_view title;
  std::string_view meaning;
  std::string_view example;
  std::string_view fix;
};

std::span<const Explanation> explanations();

// The explanation of a rule id, or of a bare code ("16", "1250"); nullptr
// when there is none.
const Explanation* find_explanation(std::string_view rule_or_code);

// The explanation as `scenario-tool explain` prints it.
std::string explain_text(const Explanation& e);

}  // namespace brevanto

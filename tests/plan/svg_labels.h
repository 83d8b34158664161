#pragma once
// The texts of an SVG picture with the boxes they take, and the pairs of
// them that overlap: how a reader sees a crowded picture.
#include <regex>
#include <string>
#include <vector>

#include "plan/layout.h"

namespace brevanto {

struct SvgLabel {
  std::string text;
  Box box;
};

inline std::vector<SvgLabel> svg_labels(const std::string& svg) {
  static const std::regex text_element(
      R"re(<text x="([-0-9.]+)" y="([-0-9.]+)" font-size="([0-9.]+)" text-anchor="(\w+)"[^>]*>([^<]*)</text>)re");
  static const std::regex entity("&[a-z]+;");
  std::vector<SvgLabel> labels;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text_element);
       it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    const std::string shown = std::regex_replace(m[5].str(), entity, "_");
    const double size = std::stod(m[3].str());
    const double anchor = m[4] == "start" ? -0.5 : m[4] == "end" ? 0.5 : 0;
    labels.push_back({m[5].str(), text_box({std::stod(m[1].str()), std::stod(m[2].str())},
                                           text_width(shown, size), size, anchor)});
  }
  return labels;
}

// "A / B" for every two texts whose boxes overlap.
inline std::vector<std::string> overlapping_labels(const std::string& svg) {
  const std::vector<SvgLabel> labels = svg_labels(svg);
  std::vector<std::string> pairs;
  for (size_t i = 0; i < labels.size(); ++i) {
    for (size_t j = i + 1; j < labels.size(); ++j) {
      if (labels[i].box.overlaps(labels[j].box)) {
        pairs.push_back(labels[i].text + " / " + labels[j].text);
      }
    }
  }
  return pairs;
}

}  // namespace brevanto

#pragma once
// The scenario the installer carries, embedded at build time from a scenario
// folder: UTF-8 text, one line per line, each ended by a line feed.
#include <string_view>

namespace brevanto::embedded {
extern const std::string_view identity;       // scenario name, then scenario code
extern const std::string_view linea;          // line description
extern const std::string_view treno;          // service description
extern const std::string_view note;           // notes document
extern const std::string_view rallentamenti;  // slowdown order document
extern const std::string_view scheda;         // train card document
}  // namespace brevanto::embedded

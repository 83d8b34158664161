#pragma once
// A small, commented, sound scenario to start from: both text sources as
// Windows-1252 bytes with CR LF line ends. It checks with no warning.
#include <string>

namespace brevanto {

struct StarterSources {
  std::string line_description;
  std::string service_description;
  // Short documents for the driver, to be written over by the author.
  std::string train_card;
  std::string slowdown_order;
  std::string notes;
};

StarterSources starter_scenario();

}  // namespace brevanto

#pragma once
// The installer's reading of its own executable: the stock installer, a
// sound package with a scenario to install, or a damaged package.
#include <cstdint>
#include <optional>
#include <string>

#include "model/build.h"

#include "model/scenario_texts.h"
#include "package/image_end.h"
#include "package/package_mark.h"
#include "package/payload.h"

namespace brevanto {

struct PackageReading {
  enum class Kind { kStock, kScenario, kDamaged };
  Kind kind = Kind::kStock;
  uint64_t image_end = 0;  // where the executable's own image ends
  bool is_signed = false;  // a signature ends the file, after any payload
  std::string payload;     // kScenario: the six texts' bytes
  Trailer trailer;         // kScenario: their lengths
  std::string damage;      // kDamaged: what is wrong, in words for a player

  ScenarioTexts texts() const { return texts_of_payload(payload, trailer); }
};

// Why the identity cannot name the scenario's files (documents included) on
// any system a package may go to, or nothing: the authoring tool's rules.
std::optional<std::string> package_identity_problem(const ScenarioIdentity& id);

// Reads the executable of `file_size` bytes whose image carries `mark`: the
// image, then anything past it (before a signature that ends the file, and
// its padding), which must be a payload and a sound trailer (payload.h) whose
// texts can be installed as they stand and whose identity keeps the rules of
// a file name; the mark must say that exactly these bytes follow, and an
// empty mark that nothing does. Reads only the headers, the trailer and the
// payload.
PackageReading read_package(uint64_t file_size, const ReadPart& read, const PackageMark& mark);

}  // namespace brevanto

/*
 * Linux's installer face: the run writes straight to standard output and error, and finishing
 * shows nothing more.
 */
#include <iostream>

#include "platform/installer_face.h"

namespace brevanto {

struct InstallerFace::Parts {
  Console console{std::cout, std::cerr};
};

InstallerFace::InstallerFace() : parts_(std::make_unique<Parts>()) {}
InstallerFace::~InstallerFace() = default;

Console& InstallerFace::console() {
  return parts_->console;
}

void InstallerFace::finish(int) {}

}  // namespace brevanto

#pragma once
// What the installer shows its user. On Linux the console stand-in: the
// waiting window is a line on standard output, a message box a line on
// standard error. On Windows the waiting window itself, with its label, and
// a message box holding what the run reported on its error stream, which the
// user closes before the program ends.
#include <memory>

#include "platform/console.h"

namespace brevanto {

class InstallerFace {
 public:
  InstallerFace();
  ~InstallerFace();
  InstallerFace(const InstallerFace&) = delete;
  InstallerFace& operator=(const InstallerFace&) = delete;

  // The streams the run writes to.
  Console& console();
  // Shows what the run reported, if anything, and waits until the user has
  // seen it; then closes the window. Called once, as the program ends.
  void finish();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace brevanto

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
  // When the run failed (a non-zero exit status), shows what it reported and
  // waits until the user has seen it; a notice of a run that went well (that
  // it waited for another run) is not shown. Called once, as the program ends.
  void finish(int exit_status);

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace brevanto

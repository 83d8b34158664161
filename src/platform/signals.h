#pragma once
// Interrupting signals (SIGINT, SIGTERM, SIGHUP) during a run that replaces
// files: they are held back while the run works and looked for between its
// file operations, so that an interrupted run removes its temporaries before
// the signal ends the process.
#include <signal.h>

namespace brevanto {

// Thrown by a file operation that finds an interrupting signal waiting. Not
// an exception of the standard hierarchy: nothing on the way may take it for
// a file-system failure.
struct Interrupted {
  int signal = 0;
};

// Throws Interrupted when an interrupting signal is held back and waiting.
void check_interrupted();

// Holds back the interrupting signals for its lifetime, in this thread and in
// the threads it starts; at its end a signal that came meanwhile takes effect.
class TerminationDeferral {
 public:
  TerminationDeferral();
  ~TerminationDeferral();
  TerminationDeferral(const TerminationDeferral&) = delete;
  TerminationDeferral& operator=(const TerminationDeferral&) = delete;

 private:
#ifndef _WIN32
  sigset_t old_mask_;  // the thread's signal mask before
#endif
};

}  // namespace brevanto

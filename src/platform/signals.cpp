/*
 * Blocks SIGINT, SIGTERM and SIGHUP in the thread's signal mask for a TerminationDeferral's
 * lifetime; check_interrupted throws Interrupted for whichever of them is pending, looked for in
 * that order.
 */
#include "platform/signals.h"

#include <initializer_list>

namespace brevanto {
namespace {

sigset_t interrupting() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  return set;
}

}  // namespace

void check_interrupted() {
  sigset_t pending;
  // A failed sigpending reports no interruption.
  if (sigpending(&pending) != 0) return;
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    if (sigismember(&pending, signal) == 1) throw Interrupted{signal};
  }
}

TerminationDeferral::TerminationDeferral() {
  const sigset_t set = interrupting();
  pthread_sigmask(SIG_BLOCK, &set, &old_mask_);
}

TerminationDeferral::~TerminationDeferral() {
  // Unblocking delivers any signal still pending.
  pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
}

}  // namespace brevanto

// Ctrl+C, Ctrl+Break and closing the terminal, on Windows: held back while a
// run replaces files and looked for between its file operations, as the
// interrupting signals are on Linux.
#include <windows.h>

#include <atomic>

#include "platform/signals.h"

namespace brevanto {
namespace {

// The system calls the handler on a thread of its own and gives it no
// context: what it saw waits here for the run to look.
std::atomic<int> held_back{0};

BOOL WINAPI hold_back(DWORD event) {
  held_back = event == CTRL_C_EVENT ? SIGINT : event == CTRL_BREAK_EVENT ? SIGBREAK : SIGTERM;
  return TRUE;
}

}  // namespace

void check_interrupted() {
  const int signal = held_back.load();
  if (signal != 0) throw Interrupted{signal};
}

TerminationDeferral::TerminationDeferral() {
  SetConsoleCtrlHandler(hold_back, TRUE);
}

TerminationDeferral::~TerminationDeferral() {
  SetConsoleCtrlHandler(hold_back, FALSE);
  // What came meanwhile takes effect now, as the system's own handler would
  // have ended the process.
  if (held_back.load() != 0) ExitProcess(STATUS_CONTROL_C_EXIT);
}

}  // namespace brevanto

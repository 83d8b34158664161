#pragma once
// The server's loop over a stream of framed messages.
#include <chrono>
#include <istream>
#include <ostream>

#include "lsp/files.h"

namespace brevanto::lsp {

// How long the input must stay quiet after a change before the pair is
// built: a burst of typing is built once, with its latest text.
constexpr std::chrono::milliseconds kDebounce{30};

// Reads messages from `in` and writes the answers to `out` until `exit` or
// the end of the input; returns the exit status (0 after shutdown and exit,
// else 1). Whether more input is waiting is asked of `in`'s buffer, which
// for standard input must not be synchronised with C's stdio.
int serve(std::istream& in, std::ostream& out, Disk disk,
          std::chrono::milliseconds debounce = kDebounce);

}  // namespace brevanto::lsp

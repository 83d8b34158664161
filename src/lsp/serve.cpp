/*
 * Runs the server over a byte stream: each framed message goes to the Server, and its answers are
 * framed and flushed at once. Pending builds run only once the input has stayed quiet for the
 * debounce time.
 */
#include "lsp/serve.h"

#include <thread>

#include "lsp/framing.h"
#include "lsp/server.h"

namespace brevanto::lsp {
namespace {

bool input_waiting(std::istream& in) {
  return in.rdbuf()->in_avail() > 0;
}

void send(std::ostream& out, const std::vector<Json>& messages) {
  for (const Json& message : messages) {
    // Text that is not UTF-8 (a path's bytes) is replaced, never refused.
    out << frame(message.dump(-1, ' ', false, Json::error_handler_t::replace));
  }
  out.flush();
}

}  // namespace

int serve(std::istream& in, std::ostream& out, Disk disk, std::chrono::milliseconds debounce) {
  Server server(std::move(disk));
  for (;;) {
    // Input is checked before and after the sleep: a message arriving meanwhile is read first, and
    // the build waits for the next quiet spell.
    if (server.has_pending() && !input_waiting(in)) {
      std::this_thread::sleep_for(debounce);
      if (!input_waiting(in)) {
        send(out, server.flush());
        continue;
      }
    }
    std::optional<Frame> message = read_frame(in);
    if (!message) break;
    send(out, message->error.empty() ? server.handle(message->body)
                                     : server.frame_error(message->error));
    if (server.exited()) break;
  }
  return server.exit_status();
}

}  // namespace brevanto::lsp
